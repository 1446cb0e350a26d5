#include "cups/cups_password.h"

#include <cups/cups.h>

namespace quillet {

namespace {

// Overwrites a text's bytes before its memory goes back.
void wipeText(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = '\0';
    text.clear();
}

const char* declinePassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

}  // namespace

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
        return nullptr;
    }
    ++scope->asks_;
    std::optional<std::string> password = scope->prompt_->ask(prompt ? prompt : "Password:");
    if (!password) {
        return nullptr;
    }
    scope->password_.assign(*password);
    wipeText(*password);
    return scope->password_.c_str();
}

void PasswordScope::wipe() {
    wipeText(password_);
}

}  // namespace quillet
