// SIGINT, SIGTERM and SIGHUP stop quillet-print cleanly: the handler only cancels the
// running job's token; the job then aborts its document at the next page, and the usual
// destructors remove whatever it had begun (temporary PDF, copy of standard input, the
// print server's job).
#pragma once

#include <csignal>

#include "base/cancel_token.h"

namespace quillet {

class StopSignals {
public:
    // Installs the handlers, and ignores SIGPIPE: a reader that goes away (`| head`) then
    // fails the job's writes (EPIPE) and the job ends through its error path, removing what
    // it made (the copy of standard input) instead of being killed. The previous actions
    // come back when this goes. One at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    const CancelToken& token() const;
    // The first stop signal caught, or 0.
    int caught() const;
};

// While one lives, the stop signals are held back on this thread except inside a wait
// given waitMask(), so a signal arriving just before the wait is not lost: it ends the wait.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

    const sigset_t& waitMask() const { return previous_; }

private:
    sigset_t previous_{};
};

// The shell's convention: 128 plus the signal number.
constexpr int exitStatusForSignal(int signalNumber) {
    return 128 + signalNumber;
}

}  // namespace quillet
