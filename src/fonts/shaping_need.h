// Which lines go through the shaper: those with a character of a script whose glyphs do not
// map one to one onto its characters, or of a right-to-left script. Everything else keeps
// the per-character path, which measures and draws the same text alike and faster.
#pragma once

#include <string_view>

namespace quillet {

bool needsShaping(char32_t codePoint);
bool needsShaping(std::u32string_view text);

}  // namespace quillet
