#include "cli/stop_signals.h"

#include <pthread.h>

#include <array>

namespace quillet {
namespace {

constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};

// Reached from the handler, so plain globals of lock-free types.
CancelToken gStopToken;
volatile std::sig_atomic_t gCaught = 0;
std::array<struct sigaction, kStopSignals.size()> gPrevious{};
struct sigaction gPreviousPipe {};

extern "C" void onStopSignal(int signalNumber) {
    if (gCaught == 0)
        gCaught = signalNumber;
    gStopToken.cancel();
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of standard input that waits for more is interrupted and the
    // copy gives up instead of waiting on.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &gPrevious[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &gPreviousPipe);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    ::sigaction(SIGPIPE, &gPreviousPipe, nullptr);
}

StopSignalsHeld::StopSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : kStopSignals)
        sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

const CancelToken& StopSignals::token() const {
    return gStopToken;
}

int StopSignals::caught() const {
    return gCaught;
}

}  // namespace quillet
