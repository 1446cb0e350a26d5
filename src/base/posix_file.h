// The POSIX file operations every room shares: one owner for a descriptor, reads and writes
// that finish what a signal interrupted, and what kind of file a path names.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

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

// One read, tried again when a signal cut it short. As read(2): bytes read, 0 at the end,
// -1 with errno on failure.
ssize_t readSome(int fd, char* buffer, std::size_t size);

// Reads until the end of the file or until limit bytes are read, whichever comes first.
// Fails with the system's reason.
Expected<std::string> readAll(int fd, std::size_t limit);

// Writes every byte; false with errno set when that is not possible.
bool writeAll(int fd, std::string_view bytes);

// A stream (pipe, terminal or other character device, socket) can be read only once.
enum class FileKind { regular, directory, stream, other };

// What path names, following links; or the system's reason it cannot be looked at.
Expected<FileKind> fileKindAt(const std::string& path);
// The same for an open descriptor, so what was opened is judged, not what the name now names.
Expected<FileKind> fileKindOf(int fd);

// The system's text for an error number; EIO's when the number is 0.
std::string systemErrorText(int errorNumber);

}  // namespace quillet
