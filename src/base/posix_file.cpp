/*
 * Wraps the POSIX calls so that callers see whole results: interrupted reads and writes are
 * repeated, short ones continued, and failures turned into the system's text or left in errno. The
 * descriptor owner holds -1 when it owns nothing, and its close and move operations pass through
 * release(), so a descriptor has one owner at a time.
 */
#include "base/posix_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quillet {
namespace {

constexpr std::size_t kChunk = 16 * 1024;

FileKind kindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return FileKind::regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::directory;
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode))
        return FileKind::stream;
    return FileKind::other;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release() {
    return std::exchange(fd_, -1);
}

bool FileDescriptor::close() {
    // Released before closing, so the destructor cannot close the number again, even when this
    // close fails. Closing an empty owner succeeds.
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
}

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

Expected<std::string> readAll(int fd, std::size_t limit) {
    std::string bytes;
    char buffer[kChunk];
    while (bytes.size() < limit) {
        // Never asks for bytes past the limit: with 20 KiB allowed, the second read asks for 4
        // KiB. A short read is not the end; only 0 is.
        const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t got = readSome(fd, buffer, wanted);
        if (got < 0)
            return Failure{systemErrorText(errno)};
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, but callers are promised one.
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

Expected<FileKind> fileKindAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Failure{systemErrorText(errno)};
    return kindOf(info);
}

Expected<FileKind> fileKindOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure{systemErrorText(errno)};
    return kindOf(info);
}

std::string systemErrorText(int errorNumber) {
    return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

}  // namespace quillet
