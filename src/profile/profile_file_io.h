// The file operations behind the profile: a bounded read that cannot hang on a pipe or a
// device, and a save that never leaves a half-written file in place of the old one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/posix_file.h"
#include "profile/profile_store.h"

namespace quillet {

enum class ReadOutcome { read, absent, tooLarge, failed };

struct FileRead {
    ReadOutcome outcome = ReadOutcome::failed;
    std::string bytes;
    std::string error;
};

// Reads a regular file of at most limit bytes.
FileRead readBoundedFile(const std::string& path, std::size_t limit);

// Where writeFileAtomically writes before it renames.
std::string temporaryPathFor(const std::string& path);

// Writes a temporary file beside path, flushes it to disk and renames it over path. On any
// failure path keeps its old content and the temporary file is removed.
Status writeFileAtomically(const std::string& path, std::string_view bytes);

// Copies a file byte for byte, flushed to disk, into a new file that takes the name to:
// a link named to is replaced, never followed.
Status copyFile(const std::string& from, const std::string& to);

}  // namespace quillet
