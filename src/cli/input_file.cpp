#include "cli/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/binary_probe.h"
#include "cli/stop_signals.h"

namespace quillet {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // close() reports write errors that a silent close would lose.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string reasonFor(int errorNumber) {
    return std::strerror(errorNumber);
}

// A read that an interrupting signal cut short is tried again.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Waits until fd has data or its end, or a stop signal arrives (false, with the token set).
bool waitForInput(int fd, const StopSignalsHeld& held, const CancelToken& stop) {
    pollfd wanted{fd, POLLIN, 0};
    while (!stop.cancelled()) {
        if (::ppoll(&wanted, 1, nullptr, &held.waitMask()) > 0 || errno != EINTR)
            return true;
    }
    return false;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::string fileTypeProblem(const struct stat& info) {
    if (S_ISDIR(info.st_mode))
        return "is a directory, not a file";
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode))
        return "is a pipe or device, which cannot be read twice; give it as \"-\" (standard "
               "input) instead";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    return {};
}

}  // namespace

std::string checkPrintableFile(const std::string& path) {
    if (path.size() > kMaxJobPath) {
        return "the path is longer than " + std::to_string(kMaxJobPath) +
               " bytes; give a shorter (relative) path";
    }
    // stat first: opening a FIFO or device could block or have side effects.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "cannot read: " + reasonFor(errno);
    if (std::string problem = fileTypeProblem(info); !problem.empty())
        return problem;

    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return "cannot read: " + reasonFor(errno);
    // The name may have changed between stat and open; judge what was opened.
    if (::fstat(file.get(), &info) != 0)
        return "cannot read: " + reasonFor(errno);
    if (std::string problem = fileTypeProblem(info); !problem.empty())
        return problem;

    const BinaryProbe probe = probeForBinary(file.get());
    if (!probe.ok)
        return "cannot read: " + reasonFor(probe.error);
    if (probe.binary)
        return "is a binary file (it holds NUL bytes), not printed";
    return {};
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

StdinCopy::~StdinCopy() {
    if (!path_.empty())
        ::unlink(path_.c_str());
    if (!folder_.empty())
        ::rmdir(folder_.c_str());
}

bool StdinCopy::fail(const std::string& what, int errorNumber) {
    error_ = what + ": " + reasonFor(errorNumber);
    return false;
}

bool StdinCopy::copyFrom(int fd, const CancelToken* stop) {
    return copyFrom(fd, stop, "stdin", "standard input");
}

bool StdinCopy::copyFrom(int fd, const CancelToken* stop, const std::string& name,
                         const std::string& source) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folderTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillet-print.XXXXXX";
    if (::mkdtemp(folderTemplate.data()) == nullptr) {
        return fail("cannot make a temporary folder for " + source, errno);
    }
    folder_ = folderTemplate;
    const std::string target = folder_ + "/" + name;
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return fail("cannot make a temporary file for " + source, errno);
    path_ = target;

    std::vector<char> buffer(64 * 1024);
    // Only a copy that can be stopped holds the signals back; otherwise they act as usual.
    std::optional<StopSignalsHeld> held;
    if (stop != nullptr)
        held.emplace();
    for (;;) {
        if (held && !waitForInput(fd, *held, *stop))
            return fail("cannot read " + source, EINTR);
        const ssize_t got = readSome(fd, buffer.data(), buffer.size());
        if (got < 0)
            return fail("cannot read " + source, errno);
        if (got == 0)
            break;
        if (!writeAll(out.get(), buffer.data(), static_cast<std::size_t>(got))) {
            return fail("cannot copy " + source + " to " + path_, errno);
        }
    }
    if (out.close() != 0)
        return fail("cannot copy " + source + " to " + path_, errno);
    return true;
}

}  // namespace quillet
