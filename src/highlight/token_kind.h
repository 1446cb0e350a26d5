// The kinds of token a source line is split into for printing: a few classes that every
// language's definitions map onto, so one palette serves them all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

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

// The library's element names and the kind each prints as.
const std::array<std::pair<const char*, TokenKind>, 17>& elementKinds();
// The kind an element prints as; any element not named above is plain.
TokenKind kindOfElement(std::string_view element);

}  // namespace quillet
