// The information-field syntax: up to three blocks (left, centre, right), bold by an
// uppercase letter, with variables for file, path, date, time, page and page count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"

namespace quillet {

inline constexpr std::size_t kMaxBlockText = 255;

struct FieldBlocks {
    std::string leftText;
    std::string centreText;
    std::string rightText;
    bool leftBold = false;
    bool centreBold = false;
    bool rightBold = false;
    bool operator==(const FieldBlocks&) const = default;
};

FieldBlocks parseFieldSpec(std::string_view spec);

// What parseFieldSpec passes over without a word, one sentence each for the user: text
// outside any block (which never prints), a block without its closing "}" (which runs to
// the next comma or the end), a letter without a block. Empty for a field that prints as
// written. The field still prints as parsed; this only tells the user why.
std::vector<std::string> fieldSpecWarnings(std::string_view spec);

// What the variables of a field stand for on one page; the running job fills it.
struct FieldContext {
    std::string_view path;  // %F; %f is its last component
    int32_t page = 0;       // %p
    int32_t pages = 0;      // %P
    std::string date;       // %d, "Mmm dd yyyy"
    std::string time;       // %t, "hh:mm:ss"
    // A document of several files: the page and page count across them all (%n, %N); 0
    // (one file) gives %p and %P.
    int32_t documentPage = 0;
    int32_t documentPages = 0;
};

// Sets the context's date and time from the clock, each at most 11 bytes.
void refreshClockTexts(FieldContext& context, const Clock& clock);
void expandBlockVariables(std::string& block, const FieldContext& context);

}  // namespace quillet
