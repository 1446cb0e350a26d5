#include "render/line_text.h"

#include "device/text_codec.h"

namespace quillet {
namespace {

bool allAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

void appendCharacter(char32_t c, const LineRules& rules, std::size_t& column, std::u32string& out) {
    if (c == U'\t' && rules.tabWidth > 0) {
        const auto width = static_cast<std::size_t>(rules.tabWidth);
        const std::size_t blanks = width - column % width;
        out.append(blanks, U' ');
        column += blanks;
        return;
    }
    if (c == kPageBreakMark && rules.formFeedBreaks) {
        out.push_back(kPageBreakMark);
        column = 0;
        return;
    }
    out.push_back(controlGlyph(c));
    ++column;
}

}  // namespace

void appendLineCharacters(std::string_view bytes, const LineRules& rules, std::size_t& column,
                          std::u32string& out) {
    // Most lines of a listing are plain ASCII: widen them without a decoded copy.
    if (allAscii(bytes)) {
        for (const char c : bytes)
            appendCharacter(static_cast<unsigned char>(c), rules, column, out);
        return;
    }
    for (const char32_t c : decodeCharacters(bytes))
        appendCharacter(c, rules, column, out);
}

}  // namespace quillet
