// A job's stop request: set by the dialog, a signal handler or a test, read by the job
// between pages and between lines, so a running job ends at the next safe point.
#pragma once

#include <atomic>

namespace quillet {

class CancelToken {
public:
    // Lock-free, so a signal handler may call cancel().
    static_assert(std::atomic<bool>::is_always_lock_free);

    void cancel() noexcept { requested_.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// True when a token is given and has been cancelled.
inline bool isCancelled(const CancelToken* token) noexcept {
    return token != nullptr && token->cancelled();
}

}  // namespace quillet
