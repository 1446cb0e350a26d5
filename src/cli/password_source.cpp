#include "cli/password_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/posix_file.h"
#include "base/translation.h"
#include "cli/stop_signals.h"
#include "cli/terminal_text.h"

namespace quillet {
namespace {

// What freed memory is overwritten with while a password is held.

// A password is a line; anything longer is not a password file.
constexpr std::size_t kLongestPassword = 1024;

// Reads up to the first line end (or the end) into line; false on a read error. With held,
// each wait for a key ends at a stop signal, also one that came just before the wait.
bool readLine(int fd, std::string& line, const StopSignalsHeld* held = nullptr) {
    line.reserve(kLongestPassword);  // grown in place, no unwiped copies left behind
    char byte = 0;
    for (;;) {
        pollfd key{fd, POLLIN, 0};
        if (held && ::ppoll(&key, 1, nullptr, &held->waitMask()) < 0)
            return false;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            return false;  // a stop signal: give up rather than wait on
        if (got < 0)
            return false;
        if (got == 0 || byte == '\n')
            break;
        if (line.size() >= kLongestPassword)
            return false;
        line.push_back(byte);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Echo stays off only while the password is typed, also when reading fails.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// Asks on the controlling terminal; nothing when there is none or nothing was typed.
std::optional<std::string> askOnTerminal(const std::string& question, bool& noTerminal) {
    const FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (tty.get() < 0) {
        noTerminal = true;
        return std::nullopt;
    }
    const StopSignalsHeld held;
    const EchoOff echoOff(tty.get());
    if (!echoOff.active()) {
        noTerminal = true;  // a password is never read with echo on
        return std::nullopt;
    }
    const std::string shown = escapedForTerminal(question);
    if (::write(tty.get(), shown.data(), shown.size()) < 0)
        return std::nullopt;
    std::string password;
    if (!readLine(tty.get(), password, &held)) {
        wipeText(password);
        return std::nullopt;
    }
    return password;
}

}  // namespace

Expected<std::string> readPasswordFile(const std::string& path) {
    const std::string named = "--password-file " + path + ": ";
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        return Failure{named + std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure{named + _("not a regular file")};
    }
    if (info.st_uid != ::geteuid()) {
        return Failure{named + _("belongs to another user; a password file must be your own")};
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Failure{named + _("others may read it; make it private first (chmod 600)")};
    }
    std::string password;
    if (!readLine(file.get(), password)) {
        wipeText(password);
        return Failure{named + formatted(_("cannot be read as one line of at most %1 bytes"),
                                         {std::to_string(kLongestPassword)})};
    }
    if (password.empty()) {
        return Failure{named + _("holds no password on its first line")};
    }
    return password;
}

CliPasswordPrompt::CliPasswordPrompt(std::optional<std::string> filePassword)
    : filePassword_(std::move(filePassword)) {
    if (filePassword_)
        protectHeldPassword();
}

CliPasswordPrompt::~CliPasswordPrompt() {
    if (filePassword_)
        wipeText(*filePassword_);
    if (typed_)
        wipeText(*typed_);
}

std::optional<Login> CliPasswordPrompt::ask(const std::string& question, const std::string& user,
                                            int attempt) {
    if (filePassword_) {
        if (attempt > 1)
            return std::nullopt;
        return Login{user, *filePassword_};
    }
    // The set-up and each job open connections of their own: one typed password serves them
    // all until the server refuses it.
    if (typed_ && attempt == 1)
        return Login{user, *typed_};
    protectHeldPassword();
    bool noTerminal = false;
    std::optional<std::string> typed = askOnTerminal(question, noTerminal);
    couldNotAsk_ = couldNotAsk_ || noTerminal;
    if (typed_)
        wipeText(*typed_);
    typed_ = std::move(typed);
    if (!typed_)
        return std::nullopt;
    return Login{user, *typed_};
}

}  // namespace quillet
