// Asking the user for a password when the print server wants one. The answer goes to
// libcups only; it is never logged, kept past the request, or written anywhere.
#pragma once

#include <optional>
#include <string>

namespace quillet {

// Overwrites a text's bytes before its memory goes back.
void wipeText(std::string& text);

// A user name and password; the password is wiped when the login goes.
struct Login {
    std::string user;
    std::string password;

    Login() = default;
    Login(std::string u, std::string p) : user(std::move(u)), password(std::move(p)) {}
    Login(const Login&) = default;
    Login& operator=(const Login&) = default;
    ~Login() { wipeText(password); }
};

class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // question: what the server asks; user: the name the server will be given unless the
    // answer names another; attempt: 1 for the first question of an exchange, 2 and 3 after
    // the server refused the login before. The login, or nothing when the user declines.
    virtual std::optional<Login> ask(const std::string& question, const std::string& user,
                                     int attempt) = 0;
};

// Keeps this process out of core dumps and debuggers of the same user once it holds a
// password, and has freed memory overwritten from then on. Both the command line and the
// dialog come here as soon as a prompt is asked.
void protectHeldPassword();

// The user name the print server is given for requests from this thread (libcups keeps it
// per thread), as lp -U sets it.
void setServerUser(const std::string& user);

// Routes libcups's password requests on the calling thread to a prompt while it lives
// (libcups keeps its callback per thread; scopes do not nest). Without a prompt, or afterwards,
// requests are declined, so that nothing waits on a terminal. A prompt is asked at most kMaxAsks
// times per scope, since libcups asks again after every refused password. A login naming a
// user makes that user the one libcups gives the server on this thread.
class PasswordScope {
public:
    static constexpr int kMaxAsks = 3;

    explicit PasswordScope(PasswordPrompt* prompt);
    ~PasswordScope();
    PasswordScope(const PasswordScope&) = delete;
    PasswordScope& operator=(const PasswordScope&) = delete;

    // Why a request that needed a login failed, when this scope was asked for one: empty when
    // it was never asked.
    std::string loginFailure() const;

private:
    static const char* answer(const char* prompt, void* http, const char* method,
                              const char* resource, void* self);
    void wipe();

    PasswordPrompt* prompt_;
    int asks_ = 0;
    int given_ = 0;
    bool declined_ = false;
    std::string user_;
    std::string password_;
};

}  // namespace quillet
