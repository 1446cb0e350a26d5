/*
 * Decides how a PDF's output name is to be written, then opens the names that are written straight
 * through. resolveOutputTarget follows symbolic links one at a time, checking each name for an
 * inherited descriptor before asking the file system about it. What it ends on becomes a file to
 * replace, a stream to write through, or a refusal. openWriteThrough then takes a writeThrough
 * target and duplicates its descriptor, opens its path or connects to its socket.
 */
#include "pdf/output_target.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "base/translation.h"

namespace quillet {
namespace {

// Linux gives up on a chain of links at the same depth.
constexpr int kMaxLinkHops = 40;

// "a.pdf" gives ".", "/a.pdf" gives "/" and "/tmp/a.pdf" gives "/tmp".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3": a descriptor this process already holds.
// Reading those links would give "pipe:[...]" or a file the shell opened for us, neither of
// which may be renamed over.
int inheritedDescriptor(std::string_view path) {
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view digits = path.substr(prefix.size());
        // Six digits at most keep fd within an int: the largest result is 999999. Whether the
        // descriptor is open is not checked here; duplicating it in openWriteThrough fails if it
        // is not.
        if (digits.empty() || digits.size() > 6)
            return -1;
        int fd = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return -1;
            fd = fd * 10 + (c - '0');
        }
        return fd;
    }
    return -1;
}

Failure refused(const std::string& path, const std::string& why) {
    return Failure{path + ": " + why};
}

OutputTarget ofKind(OutputTarget::Kind kind, std::string path, int descriptor = -1) {
    OutputTarget target;
    target.kind = kind;
    target.path = std::move(path);
    target.descriptor = descriptor;
    return target;
}

Expected<OutputTarget> classifyExisting(const std::string& path, const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return ofKind(OutputTarget::Kind::replaceFile, path);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return ofKind(OutputTarget::Kind::writeThrough, path);
    if (S_ISDIR(info.st_mode))
        return refused(path, std::strerror(EISDIR));
    return refused(path, _("is a block device; a PDF is not written onto a disk"));
}

int connectSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may change errno, and openWriteThrough reports the reason connect failed.
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

}  // namespace

Expected<OutputTarget> resolveOutputTarget(const std::string& given) {
    if (given.empty() || given.back() == '/')
        return refused(given, _("no file name given"));
    std::string path = given;
    // Hops 0 to 40 look at 41 names, so a chain of 40 links still reaches its file and a 41st link
    // ends in ELOOP.
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (const int fd = inheritedDescriptor(path); fd >= 0)
            return ofKind(OutputTarget::Kind::writeThrough, given, fd);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            // Nothing there yet is fine: the file will be new. For a dangling link, path is
            // already the missing file it points to, so the link itself stays.
            if (errno == ENOENT)
                return ofKind(OutputTarget::Kind::replaceFile, path);
            return refused(given, std::strerror(errno));
        }
        if (!S_ISLNK(info.st_mode))
            return classifyExisting(path, info);
        std::string link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
        if (size < 0)
            return refused(given, std::strerror(errno));
        // readlink writes no terminating zero and returns the length, so the buffer is cut to it.
        link.resize(static_cast<std::size_t>(size));
        // A relative link counts from the folder that holds the link, not from the working
        // directory: "/a/b" pointing to "c" leads to "/a/c".
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return refused(given, std::strerror(ELOOP));
}

Expected<int> openWriteThrough(const OutputTarget& target) {
    int fd = -1;
    if (target.descriptor >= 0) {
        // A duplicate lets the caller close its descriptor while the inherited one stays open.
        fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
    } else {
        fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        // On Linux, opening a socket's path fails with ENXIO, so a connection is tried instead. If
        // that fails too, its errno is the one reported.
        if (fd < 0 && errno == ENXIO)
            fd = connectSocket(target.path);
    }
    if (fd < 0)
        return Failure{target.path + ": " + std::strerror(errno)};
    return fd;
}

}  // namespace quillet
