// Margins that put text outside the printable area: the one rule the dialog asks about and
// the command line refuses (unless forced), in the same words.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

namespace quillet {

struct MarginOutside {
    std::string side;  // "top", "left", "right", "bottom"
    float marginCm = 0;
    float minimumCm = 0;  // the printer's minimum margin on that side
    bool operator==(const MarginOutside&) const = default;
};

// The margins, in field order, that are negative or below the printer's minimum margin of
// form. Empty also when a margin text is not a number: the geometry refuses that itself.
std::vector<MarginOutside> marginsOutsidePrintableArea(const MarginTexts& margins,
                                                       const HCINFO& form);

// "The left margin (−1.00 cm) is outside the printable area (0.70 cm)." for each, one
// sentence after the other.
std::string marginsOutsideText(const std::vector<MarginOutside>& outside);

}  // namespace quillet
