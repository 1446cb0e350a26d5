// The one rule for tests that need a print server: they run only against the private server
// of scripts/cupsd-private.sh (CUPS_SERVER names the socket in a folder that script marked),
// never against whatever real server CUPS_SERVER happens to name.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillet::testing {

// The private server's socket, or empty when there is none.
inline std::string privateServerSocket() {
    const char* server = std::getenv("CUPS_SERVER");
    if (server == nullptr || server[0] != '/')
        return {};
    const std::filesystem::path socket(server);
    std::error_code ec;
    if (!std::filesystem::exists(socket.parent_path() / "private-server", ec))
        return {};
    return socket.string();
}

// The folder the private server's queues write into (DIR/out/QUEUE.pdf).
inline std::filesystem::path privateServerOutput() {
    return std::filesystem::path(privateServerSocket()).parent_path() / "out";
}

// The login of the private server's password queue "QuilletLocked" and its loopback port.
struct PrivateLogin {
    std::string port, user, password;
    std::string missing;  // why there is none, or empty
};

inline PrivateLogin privateServerLogin() {
    const std::filesystem::path dir = std::filesystem::path(privateServerSocket()).parent_path();
    const auto firstLine = [&dir](const char* name) {
        std::ifstream in(dir / name);
        std::string line;
        std::getline(in, line);
        return line;
    };
    PrivateLogin login{
        firstLine("tcp-port"), firstLine("auth-user"), firstLine("auth-password"), {}};
    if (!login.port.empty() && !login.user.empty() && !login.password.empty())
        return login;
    std::error_code ec;
    if (std::filesystem::exists(dir / "auth-password", ec) &&
        ::access((dir / "auth-password").c_str(), R_OK) != 0)
        login.missing =
            "the private server's login is readable by root only "
            "(scripts/test.sh runs the password tests as root)";
    else
        login.missing = "the private server has no password queue (older cupsd-private.sh)";
    return login;
}

// Holds the private server's lock of one queue: every queue writes each job over its one
// output file, so the tests that print to a queue and read that file take turns on it.
class QueueLock {
public:
    explicit QueueLock(const std::string& queue) {
        const std::filesystem::path file =
            std::filesystem::path(privateServerSocket()).parent_path() / (queue + ".lock");
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~QueueLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace quillet::testing

#define QUILLET_NEEDS_PRIVATE_SERVER()                                              \
    if (::quillet::testing::privateServerSocket().empty())                          \
    GTEST_SKIP() << "no private print server: CUPS_SERVER must name the socket of " \
                    "scripts/cupsd-private.sh (scripts/test.sh starts one)"
