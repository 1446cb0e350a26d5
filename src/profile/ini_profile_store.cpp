/*
 * Reads the whole profile file into memory on open and, if something changed, writes it back whole
 * on close. Between the two, the inherited methods work on contents_ alone, so edits reach the
 * disk only through close.
 */
#include "profile/ini_profile_store.h"

#include "base/translation.h"
#include "profile/profile_damage.h"
#include "profile/profile_file_io.h"
#include "profile/profile_key_order.h"
#include "profile/profile_text_format.h"

namespace quillet {

Status IniProfileStore::open(const std::string& path) {
    path_ = path;
    // Everything from an earlier open is dropped before reading; after a failed read isOpen_ stays
    // false, so close writes nothing.
    contents_ = ProfileContents();
    problems_.clear();
    damaged_ = false;
    changed_ = false;
    isOpen_ = false;
    FileRead file = readBoundedFile(path, kMaxProfileFileBytes);
    switch (file.outcome) {
        case ReadOutcome::failed:
            return Status::failure(file.error);
        // A missing file opens as an empty profile, and the first changed close creates it.
        case ReadOutcome::absent:
            break;
        case ReadOutcome::tooLarge:
            problems_.push_back(formatted(_("larger than %1 bytes; nothing in it was read"),
                                          {std::to_string(kMaxProfileFileBytes)}));
            // Marked damaged although nothing was parsed, so the large file is copied aside before
            // a save replaces it.
            damaged_ = true;
            break;
        case ReadOutcome::read: {
            ParsedProfile parsed = parseProfileText(file.bytes);
            contents_ = std::move(parsed.contents);
            problems_ = std::move(parsed.problems);
            damaged_ = !problems_.empty();
            break;
        }
    }
    isOpen_ = true;
    return Status::success();
}

Status IniProfileStore::keepDamagedFile() const {
    const std::string backup = damagedCopyPathFor(path_);
    Status status = keepDamagedProfile(path_);
    if (!status.ok()) {
        return Status::failure(
            formatted(_("not saved, because the unreadable %1 could not be kept as %2"),
                      {path_, backup}) +
            ": " + status.error());
    }
    return status;
}

Status IniProfileStore::close() {
    const bool mustWrite = isOpen_ && changed_;
    // The flags are cleared before any writing, so calling close again after a failure does not
    // retry; it returns success without saving.
    isOpen_ = false;
    changed_ = false;
    if (!mustWrite)
        return Status::success();
    if (damaged_) {
        Status kept = keepDamagedFile();
        // Without the copy the profile is not overwritten, which would lose its unreadable lines.
        if (!kept.ok())
            return kept;
        damaged_ = false;
    }
    // Whichever save changed the file last, and whatever order an older build left: the
    // nineteen first, then ours.
    putProfileKeysInOrder(contents_);
    return writeFileAtomically(path_, formatProfileText(contents_));
}

}  // namespace quillet
