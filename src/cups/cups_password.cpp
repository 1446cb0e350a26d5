#include "cups/cups_password.h"

#include <cups/cups.h>
#include <malloc.h>
#include <sys/prctl.h>

#include "base/translation.h"

namespace quillet {

void wipeText(std::string& text) {
    // Past the end may lie what a longer value or a move left in the buffer.
    text.resize(text.capacity());
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = '\0';
    text.clear();
}

namespace {

constexpr int kFreedMemoryByte = 0x5a;

const char* declinePassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

}  // namespace

void protectHeldPassword() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // libcups keeps "user:password" in each connection it authenticated and frees it unwiped;
    // from now on freed memory is overwritten, so the login goes when the connection does.
    ::mallopt(M_PERTURB, kFreedMemoryByte);
}

void setServerUser(const std::string& user) {
    cupsSetUser(user.c_str());
}

PasswordScope::PasswordScope(PasswordPrompt* prompt) : prompt_(prompt) {
    cupsSetPasswordCB2([](const char* text, http_t* http, const char* method, const char* resource,
                          void* self) { return answer(text, http, method, resource, self); },
                       this);
}

PasswordScope::~PasswordScope() {
    cupsSetPasswordCB2(declinePassword, nullptr);
    wipe();
}

const char* PasswordScope::answer(const char* prompt, void*, const char*, const char*, void* self) {
    auto* scope = static_cast<PasswordScope*>(self);
    scope->wipe();
    if (!scope->prompt_ || scope->asks_ >= kMaxAsks) {
        scope->declined_ = !scope->prompt_;
        return nullptr;
    }
    ++scope->asks_;
    protectHeldPassword();
    std::optional<Login> login =
        scope->prompt_->ask(prompt ? prompt : "Password:", cupsUser(), scope->asks_);
    if (!login) {
        scope->declined_ = true;
        return nullptr;
    }
    ++scope->given_;
    // libcups reads the user name after the password, for the same request.
    if (!login->user.empty()) {
        scope->user_ = login->user;
        cupsSetUser(scope->user_.c_str());
    }
    scope->password_.assign(login->password);
    return scope->password_.c_str();
}

std::string PasswordScope::loginFailure() const {
    if (asks_ == 0 && !declined_)
        return {};
    if (given_ == 0)
        return _("the print server asks for a user name and password, and none was given");
    const std::string who = user_.empty() ? std::string(cupsUser()) : user_;
    return formatted(_n("the print server did not accept the password for %1 (%2 try)",
                        "the print server did not accept the password for %1 (%2 tries)",
                        static_cast<unsigned long>(given_)),
                     {who, std::to_string(given_)});
}

void PasswordScope::wipe() {
    wipeText(password_);
}

}  // namespace quillet
