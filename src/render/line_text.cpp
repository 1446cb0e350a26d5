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

bool isPrintableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

void appendCharacter(char32_t c, const LineRules& rules, std::size_t& column, std::u32string& out,
                     std::vector<TextStand>* stands) {
    if (c == U'\t' && rules.tabWidth > 0) {
        const auto width = static_cast<std::size_t>(rules.tabWidth);
        const std::size_t blanks = width - column % width;
        if (stands != nullptr)
            stands->push_back({out.size(), blanks, std::u32string(1, c)});
        out.append(blanks, U' ');
        column += blanks;
        return;
    }
    if (c == kPageBreakMark && rules.formFeedBreaks) {
        out.push_back(kPageBreakMark);
        column = 0;
        return;
    }
    const char32_t shown = controlGlyph(c);
    if (stands != nullptr && shown != c)
        stands->push_back({out.size(), 1, std::u32string(1, c)});
    out.push_back(shown);
    ++column;
}

}  // namespace

void appendLineCharacters(std::string_view bytes, const LineRules& rules, std::size_t& column,
                          std::u32string& out, std::vector<TextStand>* stands) {
    // Most lines of a listing are plain ASCII: widen them without a decoded copy.
    if (allAscii(bytes)) {
        // Runs of printable characters are widened in bulk; tabs and controls one by one.
        std::size_t i = 0;
        while (i < bytes.size()) {
            std::size_t end = i;
            while (end < bytes.size() && isPrintableAscii(bytes[end]))
                ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k)
                out[at + k - i] = static_cast<unsigned char>(bytes[k]);
            column += end - i;
            if (end < bytes.size())
                appendCharacter(static_cast<unsigned char>(bytes[end++]), rules, column, out,
                                stands);
            i = end;
        }
        return;
    }
    for (const char32_t c : decodeCharacters(bytes))
        appendCharacter(c, rules, column, out, stands);
}

void appendStyledLineCharacters(std::string_view bytes, std::span<const uint8_t> byteStyles,
                                const LineRules& rules, std::size_t& column, std::u32string& out,
                                std::vector<uint8_t>& outStyles, std::vector<TextStand>* stands) {
    auto append = [&](char32_t c, std::size_t byte) {
        appendCharacter(c, rules, column, out, stands);
        outStyles.resize(out.size(), byte < byteStyles.size() ? byteStyles[byte] : 0);
    };
    if (allAscii(bytes)) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            append(static_cast<unsigned char>(bytes[i]), i);
        return;
    }
    const std::u32string chars = decodeCharacters(bytes);
    // One character per byte (code page 850), or one per UTF-8 lead byte.
    const bool byteWise = chars.size() == bytes.size();
    std::size_t byte = 0;
    for (const char32_t c : chars) {
        while (!byteWise && byte < bytes.size() &&
               (static_cast<unsigned char>(bytes[byte]) & 0xC0) == 0x80)
            ++byte;
        append(c, byte);
        ++byte;
    }
}

}  // namespace quillet
