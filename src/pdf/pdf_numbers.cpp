/*
 * Appends numbers and glyph codes to the end of a caller's string, leaving what it already holds.
 * The decimal writer works on a scaled integer and hands its whole part to the integer writer.
 */
#include "pdf/pdf_numbers.h"

#include <charconv>
#include <cmath>

namespace quillet {
namespace {

// Indexed by the number of decimals, so the last entry sets the limit of 10.
constexpr int64_t kPowersOfTen[] = {1,       10,       100,       1000,       10000,      100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000};

}  // namespace

void appendPdfInteger(std::string& out, int64_t value) {
    // An int64_t needs at most 20 characters with its sign, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendHex4(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15],
                            kHex[(value >> 4) & 15], kHex[value & 15]};
    out.append(digits, 4);
}

void appendGlyphCodes(std::string& out, std::span<const uint32_t> glyphs) {
    std::size_t at = out.size();
    out.resize(at + 4 * glyphs.size());  // every byte escaped at worst
    char* const base = out.data();
    for (const uint32_t glyph : glyphs) {
        // High byte first: glyph 0x0128 becomes 01, a backslash, then 28, the code of '('. Bits
        // above the low 16 are dropped.
        for (const uint32_t byte : {(glyph >> 8) & 0xFF, glyph & 0xFF}) {
            const bool escaped = byte == '(' || byte == ')' || byte == '\\' || byte == '\r';
            if (escaped)
                base[at++] = '\\';
            base[at++] = byte == '\r' ? 'r' : static_cast<char>(byte);
        }
    }
    out.resize(at);
}

void appendPdfNumber(std::string& out, double value, int decimals) {
    const int64_t scale = kPowersOfTen[decimals];
    // Positions are mostly whole page units: the same digits as below, without the rounding.
    // (Below 2^53 once scaled, the product is exact and its rounding gives value back.)
    if (value == std::trunc(value) && std::abs(value) * static_cast<double>(scale) < 0x1p53) {
        appendPdfInteger(out, static_cast<int64_t>(value));
        return;
    }
    int64_t scaled = std::llround(value * static_cast<double>(scale));
    // Tested after rounding, so -0.001 at two decimals gives 0, not -0.
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    appendPdfInteger(out, scaled / scale);
    int64_t fraction = scaled % scale;
    if (fraction == 0)
        return;
    char digits[12];
    int count = decimals;
    // Ends because fraction is not zero here.
    while (fraction % 10 == 0) {
        fraction /= 10;
        --count;
    }
    // Filled from the right to keep leading zeros: 1.05 scales to 105, leaving fraction 5 and
    // count 2, written as 05.
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out += '.';
    out.append(digits, static_cast<std::size_t>(count));
}

}  // namespace quillet
