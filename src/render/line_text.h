// The characters a piece of a source line is laid out as: tabs become the blanks up to the
// next stop, form feeds stay as page-break marks when they break pages, and every other
// control character shows as its code-page symbol. A listing that reads terminal colours
// leaves escape sequences out, so the columns count only what prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/presentation_space.h"
#include "records/listing_options.h"

namespace quillet {

struct LineRules {
    int tabWidth = 0;  // 0: tabs print as symbols
    bool formFeedBreaks = false;
    bool readsEscapes = false;  // terminal escape sequences are left out (terminal_escapes.h)
    LineDirection direction = LineDirection::leftToRight;
    bool wordWrap = false;  // a wrapped line breaks at a word boundary, marked

    static LineRules from(const ListingOptions& listing) {
        return {listing.tabWidth, listing.formFeedBreaks, readsTerminalColours(listing),
                listing.direction, listing.wrapBreak == WrapBreak::word};
    }
};

inline constexpr char32_t kPageBreakMark = U'\f';

// Appends the characters of bytes (one piece of a line, without its newline) to out.
// column counts the columns the line has used so far and is advanced; a long line arrives
// in pieces, and its tab stops run on from piece to piece. A page break restarts the count.
// With stands, each character laid out as others (a tab's blanks, a control character's
// symbol) is noted there, at its place in out.
void appendLineCharacters(std::string_view bytes, const LineRules& rules, std::size_t& column,
                          std::u32string& out, std::vector<TextStand>* stands = nullptr);

// As appendLineCharacters, and appends one style per character appended to outStyles: a
// character takes its first byte's style from byteStyles, the blanks of a tab the tab's.
void appendStyledLineCharacters(std::string_view bytes, std::span<const uint8_t> byteStyles,
                                const LineRules& rules, std::size_t& column, std::u32string& out,
                                std::vector<uint8_t>& outStyles,
                                std::vector<TextStand>* stands = nullptr);

}  // namespace quillet
