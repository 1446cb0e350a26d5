// A print server that takes connections and never answers, as a frozen (SIGSTOPped) cupsd
// does: the kernel accepts into the backlog, nothing ever reads or replies.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <string>

#include "base/posix_file.h"

namespace quillet::testing {

class SilentServer {
public:
    explicit SilentServer(const std::string& socketPath)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        listening_ =
            socket_.valid() &&
            ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socket_.get(), 16) == 0;
    }
    bool ok() const { return listening_; }

private:
    FileDescriptor socket_;
    bool listening_ = false;
};

}  // namespace quillet::testing
