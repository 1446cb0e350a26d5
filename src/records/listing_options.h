// How the text of a listing is read and paged, beyond the options record: tab stops, form
// feeds, the pages to print, the file's encoding, its terminal colours, the lines' direction
// and where wrapping breaks them. Every default prints as before.
#pragma once

#include <string>

namespace quillet {

inline constexpr int kTabWidthSmallest = 1;
inline constexpr int kTabWidthLargest = 16;
inline constexpr int kTabWidthUsual = 8;

// The encoding name that asks for detection; an empty name keeps the per-line rule (UTF-8
// when valid, else code page 850).
inline constexpr const char* kEncodingAuto = "auto";

// Terminal colours in the file (SGR escape sequences): printed as symbols (off, as without
// this option), read (on), or read when the file's start holds any (automatic, which the job
// builder settles to on or off).
enum class TerminalColours { off, on, automatic };

// A line's base direction: left to right, right to left (laid out from the column's right
// edge), or from its first strong character.
enum class LineDirection { leftToRight, rightToLeft, fromText };

// Where a wrapped line is broken: at the column end, or at the last word boundary before it
// (with a continuation mark).
enum class WrapBreak { columnEnd, word };

// Threads a job may use: 0 is automatic (the usable cores, which the job builder settles).
inline constexpr int kJobThreadsLargest = 256;

struct ListingOptions {
    int tabWidth = 0;  // 0: a tab prints as its symbol; else a stop every tabWidth columns
    bool formFeedBreaks = false;  // a form feed starts a new page instead of printing a symbol
    std::string pages;            // the page range to print; empty: every page
    std::string encoding;         // empty, kEncodingAuto or an iconv name
    TerminalColours terminalColours = TerminalColours::off;
    bool taggedPdf = true;        // a PDF keeps the text's structure (reading order, artifacts)
    LineDirection direction = LineDirection::leftToRight;
    WrapBreak wrapBreak = WrapBreak::columnEnd;
    int jobThreads = 0;  // 0: automatic; 1: the job's own thread alone
    bool operator==(const ListingOptions&) const = default;
};

inline bool readsTerminalColours(const ListingOptions& listing) {
    return listing.terminalColours == TerminalColours::on;
}

}  // namespace quillet
