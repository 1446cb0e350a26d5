#include "profile/profile_damage.h"

#include "base/translation.h"
#include "profile/profile_file_io.h"

namespace quillet {
namespace {

// A garbage file has a problem on every line; the first ones are enough to recognise it.
constexpr std::size_t kNotesShown = 3;

}  // namespace

std::string damagedCopyPathFor(const std::string& profilePath) {
    return profilePath + ".bad";
}

Status keepDamagedProfile(const std::string& profilePath) {
    return copyFile(profilePath, damagedCopyPathFor(profilePath));
}

std::string profileDamageSummary(const std::string& profilePath, const ProfileNotes& notes) {
    std::string listed;
    for (std::size_t i = 0; i < notes.size() && i < kNotesShown; ++i)
        listed += (i == 0 ? "" : "; ") + notes[i];
    if (notes.size() > kNotesShown)
        listed += formatted(_("; and %1 more"), {std::to_string(notes.size() - kNotesShown)});
    return formatted(_("%1 was damaged (%2)"), {profilePath, listed});
}

}  // namespace quillet
