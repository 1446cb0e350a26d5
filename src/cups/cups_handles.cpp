#include "cups/cups_handles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/translation.h"

namespace quillet {

DestList& DestList::operator=(DestList&& other) noexcept {
    if (this != &other) {
        cupsFreeDests(count_, dests_);
        dests_ = std::exchange(other.dests_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

namespace {

// A server that let one exchange time out is not asked to wait the full time again: a run of
// requests on a frozen server ends after one timeout, not one per request.
constexpr double kAfterTimeoutSeconds = 0.05;

// Ends a stalled read or write instead of waiting again.
int giveUpOnTimeout(http_t* http, void*) {
    httpSetTimeout(http, kAfterTimeoutSeconds, giveUpOnTimeout, nullptr);
    return 0;
}

std::string timeoutMessage() {
    return formatted(_("the print server at %1 did not answer within %2 s"),
                     {cupsServer(), std::to_string(serverTimeoutSeconds())});
}

// A frozen server still takes connections (into the listen backlog), and some library calls
// open connections of their own with long built-in timeouts. One small request on our bounded
// connection first finds a server that does not answer before any of them is made.
bool serverAnswers(http_t* http) {
    IppPtr response(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return httpError(http) != ETIMEDOUT;
}

}  // namespace

int serverTimeoutSeconds() {
    const char* setting = std::getenv("QUILLET_SERVER_TIMEOUT");
    if (setting == nullptr || *setting == '\0')
        return kDefaultServerTimeoutSeconds;
    char* end = nullptr;
    const long seconds = std::strtol(setting, &end, 10);
    if (*end != '\0' || seconds < 1 || seconds > 3600)
        return kDefaultServerTimeoutSeconds;
    return static_cast<int>(seconds);
}

Expected<HttpPtr> connectToServer() {
    int cancel = 0;
    const int seconds = serverTimeoutSeconds();
    HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              seconds * 1000, &cancel));
    if (!http) {
        return Failure{formatted(_("the print server %1 cannot be reached: %2"),
                                 {cupsServer(), connectionError(nullptr)})};
    }
    httpSetTimeout(http.get(), seconds, giveUpOnTimeout, nullptr);
    if (!serverAnswers(http.get()))
        return Failure{timeoutMessage()};
    return http;
}

DestPtr findDestination(http_t* http, std::string_view queueName) {
    const std::string full(queueName);
    const std::size_t slash = full.find('/');
    const std::string name = full.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : full.substr(slash + 1);
    if (name.empty()) {
        return nullptr;
    }
    return DestPtr(
        cupsGetNamedDest(http, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
}

std::string lastCupsError() {
    // A broken connection leaves the last request's status in place, often "successful-ok",
    // which must never be shown as the reason for a failure.
    if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return _("the server stopped answering");
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string(_("unknown error"));
}

bool connectionFailed(http_t* http) {
    return http != nullptr && httpError(http) != 0;
}

std::string connectionError(http_t* http) {
    const int error = http ? httpError(http) : 0;
    if (error == 0)
        return lastCupsError();
    // A stalled write ends as EAGAIN once the timeout callback gives up.
    if (error == ETIMEDOUT || error == EAGAIN)
        return timeoutMessage();
    return std::strerror(error);
}

}  // namespace quillet
