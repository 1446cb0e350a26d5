// Turning the bytes of a line into characters: valid UTF-8 is taken as UTF-8, anything
// else as code page 850, so every byte shows as some glyph.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

bool isValidUtf8(std::string_view bytes);

// Control characters print as the code page's own symbols for them (a tab as a small
// circle, a form feed as the female sign), so every byte of a line stays visible.
char32_t controlGlyph(char32_t codePoint);
char32_t cp850ToUnicode(unsigned char byte);
std::u32string decodeLine(std::string_view bytes);
// The same characters with control characters left as they are, for callers that give
// some of them a meaning of their own.
std::u32string decodeCharacters(std::string_view bytes);
std::string encodeUtf8(std::u32string_view text);

// Length of the longest prefix of bytes, at most limit, that does not end inside a
// UTF-8 sequence. Bytes that do not form a valid sequence count as single characters.
std::size_t utf8SafePrefix(std::string_view bytes, std::size_t limit);

// Length of the valid UTF-8 sequence that starts at bytes[at], or 0 when none starts there.
std::size_t utf8CharLength(std::string_view bytes, std::size_t at);

}  // namespace quillet
