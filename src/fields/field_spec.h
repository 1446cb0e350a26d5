// The information-field syntax: up to three blocks (left, centre, right), bold by an
// uppercase letter, with variables for file, path, date, time, page and page count.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.h"
#include "records/records.h"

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
void refreshClockTexts(OptionsRecord& options, const Clock& clock);
void expandBlockVariables(std::string& block, OptionsRecord& options);

}  // namespace quillet
