// Asking the user for a password when the print server wants one. The answer goes to
// libcups only; it is never logged, kept past the request, or written anywhere.
#pragma once

#include <optional>
#include <string>

namespace quillet {

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // The password, or nothing when the user declines.
    virtual std::optional<std::string> ask(const std::string& prompt) = 0;
};

// Routes libcups's password requests on the calling thread to a prompt while it lives
// (libcups keeps its callback per thread; scopes do not nest). Without a prompt, or afterwards,
// requests are declined, so that nothing waits on a terminal. A prompt is asked at most kMaxAsks
// times per scope, since libcups asks again after every refused password.
class PasswordScope {
public:
    static constexpr int kMaxAsks = 3;

    explicit PasswordScope(PasswordPrompt* prompt);
    ~PasswordScope();
    PasswordScope(const PasswordScope&) = delete;
    PasswordScope& operator=(const PasswordScope&) = delete;

private:
    static const char* answer(const char* prompt, void* http, const char* method,
                              const char* resource, void* self);
    void wipe();

    PasswordPrompt* prompt_;
    int asks_ = 0;
    std::string password_;
};

}  // namespace quillet
