// Terminal escape sequences in a text file (coloured output of git, compilers, grep): where one
// begins and ends, so that a listing that reads them can take them out of the visible text.
// A sequence is whole or it is no sequence: a lone or broken escape prints as any control
// character does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr char kEscape = '\x1B';

// The longest sequence taken as one (an OSC 8 link carries its address); a longer one is
// broken and prints.
inline constexpr std::size_t kLongestEscape = 4096;

// Length of the escape sequence that starts at bytes[at] (an ESC): a control sequence
// (ESC [ parameters, intermediates, final byte), a string sequence (OSC, DCS, SOS, PM, APC)
// ended by BEL or ESC \, or a two- or three-byte escape (ESC ( B, ESC 7). Zero when no whole
// sequence starts there: not an ESC, a byte outside the sequence's grammar (a line end), or
// the bytes end first.
std::size_t escapeLength(std::string_view bytes, std::size_t at);

// Whether bytes hold a whole SGR sequence (ESC [ ... m), the mark of coloured output.
bool holdsSgrSequence(std::string_view bytes);

// Appends bytes to visible without their escape sequences, and, when styles holds one style
// per byte of bytes, the kept bytes' styles to visibleStyles.
void appendWithoutEscapes(std::string_view bytes, std::string& visible);
void appendWithoutEscapes(std::string_view bytes, std::span<const uint8_t> styles,
                          std::string& visible, std::vector<uint8_t>& visibleStyles);

}  // namespace quillet
