#include "cups/cups_handles.h"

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

// Ends a stalled read or write instead of waiting again.
int giveUpOnTimeout(http_t*, void*) {
    return 0;
}

}  // namespace

HttpConnection connectToServer(std::string& error) {
    int cancel = 0;
    HttpConnection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, kConnectTimeoutMsec, &cancel));
    if (!http) {
        error =
            std::string("cannot reach the print server ") + cupsServer() + ": " + lastCupsError();
        return nullptr;
    }
    httpSetTimeout(http.get(), kExchangeTimeoutSeconds, giveUpOnTimeout, nullptr);
    return http;
}

SingleDest findDestination(http_t* http, std::string_view queueName) {
    const std::string full(queueName);
    const std::size_t slash = full.find('/');
    const std::string name = full.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : full.substr(slash + 1);
    if (name.empty()) {
        return nullptr;
    }
    return SingleDest(
        cupsGetNamedDest(http, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
}

std::string lastCupsError() {
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string("unknown error");
}

}  // namespace quillet
