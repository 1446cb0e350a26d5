// Owners for what libcups hands out, so every path frees it exactly once.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/unique_handle.h"

namespace quillet {

inline void freeOneDest(cups_dest_t* dest) {
    cupsFreeDests(1, dest);
}

using HttpPtr = UniqueHandle<http_t, httpClose>;
using DestInfoPtr = UniqueHandle<cups_dinfo_t, cupsFreeDestInfo>;
using IppPtr = UniqueHandle<ipp_t, ippDelete>;
using DestPtr = UniqueHandle<cups_dest_t, freeOneDest>;

// The array of destinations cupsGetDests2 returns.
class DestList {
public:
    DestList() = default;
    DestList(cups_dest_t* dests, int count) : dests_(dests), count_(dests ? count : 0) {}
    DestList(DestList&& other) noexcept { *this = std::move(other); }
    DestList& operator=(DestList&& other) noexcept;
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
    ~DestList() { cupsFreeDests(count_, dests_); }

    int size() const { return count_; }
    const cups_dest_t& operator[](int index) const { return dests_[index]; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// A cups_option_t array built up option by option.
class CupsOptions {
public:
    CupsOptions() = default;
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;
    ~CupsOptions() { cupsFreeOptions(count_, options_); }

    void add(const std::string& name, const std::string& value) {
        count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* data() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// Bound on connecting and on every exchange with the server, so that nothing waits forever.
// QUILLET_SERVER_TIMEOUT (whole seconds, 1 to 3600) sets another bound, for slow links and
// for tests that freeze a server.
inline constexpr int kDefaultServerTimeoutSeconds = 30;
int serverTimeoutSeconds();

// A connection to the configured server (CUPS_SERVER, client.conf or the local default),
// with bounded connect and exchange times.
Expected<HttpPtr> connectToServer();

// The named destination ("name" or "name/instance") of the configured server.
DestPtr findDestination(http_t* http, std::string_view queueName);

// Why an exchange on http failed: the connection's own error when it has one (refused,
// reset, "the print server at ... did not answer within 30 s"), else the server's last
// status.
std::string connectionError(http_t* http);
// True when the connection itself broke or timed out (not a refusal by the server).
bool connectionFailed(http_t* http);
// The server's reason for the last failed request on this thread; never a success status.
std::string lastCupsError();

}  // namespace quillet
