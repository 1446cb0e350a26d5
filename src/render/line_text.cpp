/*
 * Lays a piece of a line out as characters in columns, plain or with a style beside each one. Both
 * public functions first drop escape sequences when the rules read them, then take one of two
 * paths: pure ASCII is widened straight from the bytes, anything else is decoded first. Tabs, page
 * breaks and control characters are settled in appendCharacter on either path, so plain and styled
 * output agree in length and columns. The column belongs to the caller and has to be passed on
 * unchanged between the pieces of one line.
 */
#include "render/line_text.h"

#include <cstring>

#include "device/text_codec.h"
#include "render/terminal_escapes.h"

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
        // From column 10 with tab width 8, 10 % 8 = 2 leaves 6 blanks and the column becomes 16. A
        // tab standing on a stop takes the full width, so blanks is at least 1.
        const std::size_t blanks = width - column % width;
        // Noted before the blanks are appended, while out.size() is still the place of the first
        // one.
        if (stands != nullptr)
            stands->push_back({out.size(), blanks, std::u32string(1, c)});
        out.append(blanks, U' ');
        column += blanks;
        return;
    }
    // The mark goes out as it is and takes up no column, so a tab after it is measured from column
    // 0.
    if (c == kPageBreakMark && rules.formFeedBreaks) {
        out.push_back(kPageBreakMark);
        column = 0;
        return;
    }
    // A tab or form feed shown as its symbol still reads as itself; other control characters
    // read as the symbols printed, so a copy never pastes an escape into a terminal.
    const char32_t shown = controlGlyph(c);
    if (stands != nullptr && (c == U'\t' || c == kPageBreakMark))
        stands->push_back({out.size(), 1, std::u32string(1, c)});
    out.push_back(shown);
    ++column;
}

void appendVisibleCharacters(std::string_view bytes, const LineRules& rules, std::size_t& column,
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
            // The run stopped at a tab or control character. It is consumed here even when the run
            // was empty, so each round moves on by at least one byte.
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

void appendVisibleStyledCharacters(std::string_view bytes, std::span<const uint8_t> byteStyles,
                                   const LineRules& rules, std::size_t& column, std::u32string& out,
                                   std::vector<uint8_t>& outStyles,
                                   std::vector<TextStand>* stands) {
    // Relies on outStyles being as long as out beforehand: the resize then gives this byte's style
    // to exactly the characters just appended, be it one symbol or a tab's 6 blanks. Bytes beyond
    // the end of byteStyles count as plain, index 0.
    auto append = [&](char32_t c, std::size_t byte) {
        appendCharacter(c, rules, column, out, stands);
        outStyles.resize(out.size(), byte < byteStyles.size() ? byteStyles[byte] : 0);
    };
    if (allAscii(bytes)) {
        // Runs of printable characters in bulk, as the plain variant does.
        std::size_t i = 0;
        while (i < bytes.size()) {
            std::size_t end = i;
            while (end < bytes.size() && isPrintableAscii(bytes[end]))
                ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            outStyles.resize(out.size(), 0);
            for (std::size_t k = i; k < end; ++k) {
                out[at + k - i] = static_cast<unsigned char>(bytes[k]);
                outStyles[at + k - i] = k < byteStyles.size() ? byteStyles[k] : 0;
            }
            column += end - i;
            if (end < bytes.size()) {
                append(static_cast<unsigned char>(bytes[end]), end);
                ++end;
            }
            i = end;
        }
        return;
    }
    const std::u32string chars = decodeCharacters(bytes);
    // One character per byte (code page 850), or one per UTF-8 lead byte.
    const bool byteWise = chars.size() == bytes.size();
    std::size_t byte = 0;
    for (const char32_t c : chars) {
        // Steps over continuation bytes to the next lead byte. For 61 C3 A9 62 the three
        // characters take their styles from bytes 0, 1 and 3.
        while (!byteWise && byte < bytes.size() &&
               (static_cast<unsigned char>(bytes[byte]) & 0xC0) == 0x80)
            ++byte;
        append(c, byte);
        ++byte;
    }
}

// Without readsEscapes an ESC is left in the text and laid out like other control characters.
bool holdsEscape(const LineRules& rules, std::string_view bytes) {
    return rules.readsEscapes && std::memchr(bytes.data(), kEscape, bytes.size()) != nullptr;
}

}  // namespace

void appendLineCharacters(std::string_view bytes, const LineRules& rules, std::size_t& column,
                          std::u32string& out, std::vector<TextStand>* stands) {
    if (holdsEscape(rules, bytes)) {
        thread_local std::string visible;  // kept: most lines of coloured output come here
        visible.clear();
        appendWithoutEscapes(bytes, visible);
        appendVisibleCharacters(visible, rules, column, out, stands);
        return;
    }
    appendVisibleCharacters(bytes, rules, column, out, stands);
}

void appendStyledLineCharacters(std::string_view bytes, std::span<const uint8_t> byteStyles,
                                const LineRules& rules, std::size_t& column, std::u32string& out,
                                std::vector<uint8_t>& outStyles, std::vector<TextStand>* stands) {
    if (holdsEscape(rules, bytes)) {
        thread_local std::string visible;
        thread_local std::vector<uint8_t> visibleStyles;
        visible.clear();
        visibleStyles.clear();
        // Styles are cut together with the bytes, because the call below looks them up by position
        // in visible, not in bytes.
        appendWithoutEscapes(bytes, byteStyles, visible, visibleStyles);
        appendVisibleStyledCharacters(visible, visibleStyles, rules, column, out, outStyles,
                                      stands);
        return;
    }
    appendVisibleStyledCharacters(bytes, byteStyles, rules, column, out, outStyles, stands);
}

}  // namespace quillet
