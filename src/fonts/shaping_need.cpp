#include "fonts/shaping_need.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

struct Range {
    char32_t first, last;
};

// Combining marks, right-to-left scripts, scripts with conjuncts, reordering or stacking
// marks, conjoining jamo, joiners, bidi controls, variation selectors and emoji sequences.
constexpr std::array<Range, 29> kShapedRanges = {{
    {0x0300, 0x036F},    // combining diacritical marks
    {0x0483, 0x0489},    // Cyrillic combining marks
    {0x0590, 0x08FF},    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
    {0x0900, 0x0DFF},    // Indic scripts, Sinhala
    {0x0E00, 0x0FFF},    // Thai, Lao, Tibetan
    {0x1000, 0x109F},    // Myanmar
    {0x1100, 0x11FF},    // Hangul jamo
    {0x1700, 0x18AF},    // Philippine scripts, Khmer, Mongolian
    {0x1900, 0x1AFF},    // Limbu, Tai scripts, Buginese, combining marks extended
    {0x1B00, 0x1CFF},    // Balinese, Sundanese, Batak, Lepcha, Vedic extensions
    {0x1DC0, 0x1DFF},    // combining marks supplement
    {0x200B, 0x200F},    // zero-width space, joiners, directional marks
    {0x202A, 0x202E},    // bidi embeddings and overrides
    {0x2066, 0x2069},    // bidi isolates
    {0x20D0, 0x20FF},    // combining marks for symbols
    {0x302A, 0x302F},    // ideographic tone marks, Hangul tone marks
    {0x3099, 0x309A},    // kana voicing marks
    {0xA800, 0xA82F},    // Syloti Nagri
    {0xA840, 0xA8FF},    // Phags-pa, Saurashtra, Devanagari extended
    {0xA900, 0xA9FF},    // Kayah Li, Rejang, Hangul jamo extended-A, Javanese
    {0xAA00, 0xAAFF},    // Cham, Myanmar extended, Tai Viet
    {0xD7B0, 0xD7FF},    // Hangul jamo extended-B
    {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE20, 0xFE2F},    // combining half marks
    {0xFE70, 0xFEFF},    // Arabic presentation forms-B
    {0x10800, 0x11FFF},  // historic right-to-left and Brahmic scripts
    {0x1E800, 0x1FAFF},  // Adlam and other right-to-left scripts, symbols and emoji
    {0xE0000, 0xE01EF},  // tags (flag sequences), variation selectors supplement
}};

}  // namespace

bool needsShaping(char32_t codePoint) {
    if (codePoint < 0x0300)
        return false;
    const auto* found =
        std::lower_bound(kShapedRanges.begin(), kShapedRanges.end(), codePoint,
                         [](const Range& range, char32_t cp) { return range.last < cp; });
    return found != kShapedRanges.end() && found->first <= codePoint;
}

bool needsShaping(std::u32string_view text) {
    // Most text is below the first shaped range: a maximum the compiler vectorises says so
    // before any character is looked up.
    char32_t highest = 0;
    for (const char32_t c : text)
        highest = std::max(highest, c);
    if (highest < 0x0300)
        return false;
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return needsShaping(c); });
}

}  // namespace quillet
