// What a job tells the user about characters that printed as boxes because no installed
// font has them.
#pragma once

#include <span>
#include <string>

namespace quillet {

// "3 characters have no glyph in any installed font: U+1F9EA, U+E000, U+10FFFD"; empty when
// there are none. Long lists name the first few and count the rest.
std::string missingGlyphsSentence(std::span<const char32_t> codePoints);

}  // namespace quillet
