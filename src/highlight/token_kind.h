// The kinds of token a source line is split into for printing: a few classes that every
// language's definitions map onto, so one palette serves them all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillet {

enum class TokenKind : uint8_t {
    plain,
    comment,
    string,
    keyword,
    type,
    number,
    preprocessor,
    function,
    variable,
};

inline constexpr std::size_t kTokenKindCount = 9;

}  // namespace quillet
