// A job's stop request: set by the dialog, a signal handler or a test, read by the job
// between pages and between lines, so a running job ends at the next safe point.
#pragma once

#include <atomic>

namespace quillet {

class CancelToken {
public:
    // Lock-free, so a signal handler may call cancel().
    static_assert(std::atomic<bool>::is_always_lock_free);

    CancelToken() = default;
    // A token that also reads as cancelled once `also` is: a part of a job (a worker thread)
    // that its owner can stop on its own, and that the job's stop reaches as well.
    explicit CancelToken(const CancelToken* also) : also_(also) {}
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    void cancel() noexcept { requested_.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept {
        return requested_.load(std::memory_order_relaxed) ||
               (also_ != nullptr && also_->cancelled());
    }

private:
    std::atomic<bool> requested_{false};
    const CancelToken* also_ = nullptr;
};

// True when a token is given and has been cancelled.
inline bool isCancelled(const CancelToken* token) noexcept {
    return token != nullptr && token->cancelled();
}

}  // namespace quillet
