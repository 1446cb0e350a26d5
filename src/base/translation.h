// Texts in the user's language: the message catalogue "quillet" (gettext), which the command
// line, the filter and the engine's texts shown by the dialog read. The English text is the
// key; under the C or an English locale, or for a text the catalogue lacks, it is returned
// as it is.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr const char* kMessageDomain = "quillet";

// The text in the user's language. The pointer stays valid for the program's life.
const char* _(const char* english);

// The singular or plural text for count n in the user's language.
const char* _n(const char* singular, const char* plural, unsigned long n);

// The text with %1 to %9 replaced by values, in whatever order the translation puts them.
std::string formatted(std::string_view text, std::initializer_list<std::string_view> values);

// Marks a text the catalogue holds without translating it where it stands (a table's
// entries, translated where they are shown).
#define N_(english) english

// Takes the language of messages from the environment (LC_ALL, LC_MESSAGES, LANG, and
// LANGUAGE's list) and opens the catalogue: beside the program in a build tree, else where
// the package installs it. Numbers, dates and character handling keep the C locale.
void openMessageCatalogue();

}  // namespace quillet
