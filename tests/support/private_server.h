// The one rule for tests that need a print server: they run only against the private server
// of scripts/cupsd-private.sh (CUPS_SERVER names the socket in a folder that script marked),
// never against whatever real server CUPS_SERVER happens to name.
#pragma once

#include <cstdlib>
#include <filesystem>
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

}  // namespace quillet::testing

#define QUILLET_NEEDS_PRIVATE_SERVER()                                              \
    if (::quillet::testing::privateServerSocket().empty())                          \
    GTEST_SKIP() << "no private print server: CUPS_SERVER must name the socket of " \
                    "scripts/cupsd-private.sh (scripts/test.sh starts one)"
