// The one vocabulary for outcomes: Status for actions that return nothing, Expected<T> for
// functions that return a value, Outcome<T> for a long action the user may stop (a job,
// AutoSize), which can also end cancelled. All start as failures, so a path that forgets to
// say how it went reports a failure rather than a false success.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quillet {

class Status {
public:
    Status() = default;  // a failure with no reason yet

    static Status success() {
        Status status;
        status.ok_ = true;
        return status;
    }
    static Status failure(std::string error) {
        Status status;
        status.error_ = std::move(error);
        return status;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Why it failed, a sentence a person can act on; empty on success.
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    std::string error_;
};

// Tags an error text given to Expected, so Expected<std::string> stays unambiguous.
struct Failure {
    std::string error;
};

template <typename T>
class Expected {
public:
    Expected() = default;  // a failure with no reason yet
    Expected(T value) : value_(std::move(value)) {}
    Expected(Failure failed) : error_(std::move(failed.error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only on success.
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    const std::string& error() const { return error_; }
    Status status() const { return ok() ? Status::success() : Status::failure(error_); }

private:
    std::optional<T> value_;
    std::string error_;
};

// Expected<T> with a third state: cancelled, stopped by a token or by the user's answer,
// which is not an error and has nothing to say. A cancelled outcome still carries its report
// of what was done before it stopped (value() is there when ok() or cancelled()); a failed one
// carries only its reason.
template <typename T>
class Outcome {
public:
    Outcome() = default;  // a failure with no reason yet
    Outcome(T value) : value_(std::move(value)), state_(State::ok) {}
    Outcome(Failure failed) : error_(std::move(failed.error)) {}

    static Outcome cancelledWith(T soFar) {
        Outcome outcome(std::move(soFar));
        outcome.state_ = State::cancelled;
        return outcome;
    }

    bool ok() const { return state_ == State::ok; }
    explicit operator bool() const { return ok(); }
    bool cancelled() const { return state_ == State::cancelled; }
    bool failed() const { return state_ == State::failed; }

    // Only when ok() or cancelled().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Why it failed; empty unless failed().
    const std::string& error() const { return error_; }

private:
    enum class State { failed, ok, cancelled };
    std::optional<T> value_;
    std::string error_;
    State state_ = State::failed;
};

}  // namespace quillet
