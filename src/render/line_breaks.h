// Where a long line may be broken when wrapping at words: the line-breaking rules of Unicode
// (after a blank or a hyphen, between ideographs, never inside a combining sequence).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet {

// breakBefore[i] is 1 when a wrapped piece may start at character i of text (never at 0).
void lineBreakOpportunities(std::u32string_view text, std::vector<uint8_t>& breakBefore);

}  // namespace quillet
