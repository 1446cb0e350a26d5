/*
 * Converts between byte strings and code points. One sequence checker decides what counts as
 * UTF-8, and the validity test, the decoder and the length and prefix helpers all rely on it. A
 * byte string is decoded whole in one encoding, so a single malformed sequence sends all of it
 * through the code page 850 table. Line decoding then replaces control characters in a second pass
 * over the decoded text.
 */
#include "device/text_codec.h"

#include <array>

namespace quillet {
namespace {

// Code points of bytes 0x80..0xFF in code page 850.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The symbols of code page 850 for bytes 0x00..0x1F; 0x00 prints blank.
constexpr std::array<char16_t, 32> kControlSymbols = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// 0x7F lies outside both tables, so its symbol stands apart.
constexpr char32_t kDeleteSymbol = 0x2302;

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t len = 0;
    // The smallest code point that needs this length. A lower result is an overlong form and is
    // refused, such as C0 80 for zero.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
    } else {
        // Continuation bytes (0x80..0xBF) and bytes from 0xF8 up cannot lead a sequence.
        return 0;
    }
    // Must come before the loop, which reads as far as bytes[i + len - 1].
    if (i + len > bytes.size())
        return 0;
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values above 0x10FFFF fit the bit pattern but are not valid UTF-8; ED A0 80,
    // which yields 0xD800, is refused here.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Checks nothing itself: len must be the nonzero length utf8SequenceLength gave for the same i.
char32_t decodeUtf8At(std::string_view bytes, std::size_t i, std::size_t len) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (len == 1)
        return b0;
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (bytes[i + k] & 0x3F);
    return cp;
}

}  // namespace

char32_t controlGlyph(char32_t codePoint) {
    if (codePoint < 0x20)
        return kControlSymbols[codePoint];
    // Only 0x7F is replaced here; 0x80..0x9F pass through unchanged.
    return codePoint == 0x7F ? kDeleteSymbol : codePoint;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = utf8SequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

char32_t cp850ToUnicode(unsigned char byte) {
    // The table begins at byte 0x80, so 0xE1 reads entry 0x61, which is U+00DF.
    return byte < 0x80 ? char32_t{byte} : char32_t{kCp850High[byte - 0x80]};
}

std::u32string decodeCharacters(std::string_view bytes) {
    std::u32string out;
    // Neither encoding yields more characters than bytes, so the string never has to grow.
    out.reserve(bytes.size());
    if (isValidUtf8(bytes)) {
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t len = utf8SequenceLength(bytes, i);
            out.push_back(decodeUtf8At(bytes, i, len));
            i += len;
        }
    } else {
        // The bytes 82 41 land here, since 82 cannot lead a sequence, and become U+00E9 and
        // U+0041.
        for (const char c : bytes)
            out.push_back(cp850ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::u32string decodeLine(std::string_view bytes) {
    std::u32string out = decodeCharacters(bytes);
    for (char32_t& c : out)
        c = controlGlyph(c);
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // The lead byte takes the bits above the lowest six: U+00E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::size_t utf8CharLength(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? utf8SequenceLength(bytes, at) : 0;
}

std::size_t utf8SafePrefix(std::string_view bytes, std::size_t limit) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t len = utf8SequenceLength(bytes, i);
        // An invalid byte advances by one, which also keeps the loop moving.
        if (len == 0)
            len = 1;
        // A sequence that would cross the limit is left out whole: 61 C3 A9 with limit 2 gives 1.
        if (i + len > limit)
            break;
        i += len;
    }
    return i;
}

}  // namespace quillet
