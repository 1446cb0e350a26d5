// The records the dialog, the command line and the jobs share, one instance each, passed
// explicitly to whoever needs them. All zero (or absent) at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/highlight_options.h"
#include "records/listing_options.h"
#include "records/records.h"

namespace quillet {

inline constexpr int32_t kDefaultBigJobSheets = 100;
inline constexpr int32_t kLargestBigJobSheets = 1000000;

struct AppState {
    OptionsRecord options{};
    std::optional<PRQINFO3> currentQueue;
    MarginTexts margins;
    FONTDLG fontinfo;
    HCINFO currentForm{};
    std::string familyName;  // the family-name buffer the font dialog fills
    ListingOptions listing;
    HighlightOptions highlight;
    // Print! asks first when a job needs more sheets than this; 0 never asks.
    int32_t bigJobSheets = kDefaultBigJobSheets;
};

}  // namespace quillet
