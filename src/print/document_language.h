// The language a tagged document declares: the one its encoding implies where that is a
// single language, else the user's locale, else English.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// A BCP 47 tag ("ja", "de-CH"). locale is the locale name to fall back on ("de_CH.UTF-8");
// "C", "POSIX" and empty give "en".
std::string documentLanguage(std::string_view encoding, std::string_view locale);

// The locale name the process's messages follow: LC_ALL, LC_MESSAGES, else LANG.
std::string messagesLocaleName();

}  // namespace quillet
