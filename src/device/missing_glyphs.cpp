/*
 * Builds the sentence from a singular or plural opening chosen by the count, up to twenty code
 * points, and the number left over.
 */
#include "device/missing_glyphs.h"

#include <cstdio>

#include "base/translation.h"

namespace quillet {
namespace {

constexpr std::size_t kNamedAtMost = 20;

// Pads to at least four hex digits: 0x41 gives U+0041, while 0x1F9EA keeps its five.
std::string codePointName(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

}  // namespace

std::string missingGlyphsSentence(std::span<const char32_t> codePoints) {
    if (codePoints.empty())
        return {};
    const std::size_t count = codePoints.size();
    std::string sentence =
        formatted(_n("%1 character has no glyph in any installed font: ",
                     "%1 characters have no glyph in any installed font: ", count),
                  {std::to_string(count)});
    for (std::size_t i = 0; i < count && i < kNamedAtMost; ++i) {
        if (i > 0)
            sentence += ", ";
        sentence += codePointName(codePoints[i]);
    }
    // With 23 code points, 20 are named and 3 counted; exactly 20 adds nothing.
    if (count > kNamedAtMost)
        sentence += formatted(_(" and %1 more"), {std::to_string(count - kNamedAtMost)});
    return sentence;
}

}  // namespace quillet
