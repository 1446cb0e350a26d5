// The file operations behind the profile: a bounded read that cannot hang on a pipe or a
// device, and a save that never leaves a half-written file in place of the old one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "profile/profile_store.h"

namespace quillet {

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes now, returning false when the close reported an error (lost buffered data).
    bool close();

private:
    int fd_;
};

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
