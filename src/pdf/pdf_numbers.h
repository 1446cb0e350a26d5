// Numbers as a PDF writes them: a point, no exponent, no trailing zeros, whatever the
// locale; written by hand because printf's floating-point path was a tenth of a page's time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quillet {

// value rounded to at most decimals places (0 to 10).
void appendPdfNumber(std::string& out, double value, int decimals = 2);
void appendPdfInteger(std::string& out, int64_t value);
// Four upper-case hexadecimal digits: a glyph id or a UTF-16 unit.
void appendHex4(std::string& out, unsigned value);
// Two-byte glyph codes inside a literal string: half the bytes of hexadecimal, so half
// the input to deflate. The delimiters and the backslash are escaped, and so is a carriage
// return, which a reader would take for a line end.
void appendGlyphCodes(std::string& out, std::span<const uint32_t> glyphs);

}  // namespace quillet
