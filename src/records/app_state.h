// The records the dialog, the command line and the jobs share, one instance each, passed
// explicitly to whoever needs them. All zero (or absent) at start.
#pragma once

#include <optional>
#include <string>

#include "records/listing_options.h"
#include "records/records.h"

namespace quillet {

struct AppState {
    OptionsRecord options{};
    std::optional<PRQINFO3> currentQueue;
    MarginTexts margins;
    FONTDLG fontinfo;
    HCINFO currentForm{};
    std::string familyName;  // the family-name buffer the font dialog fills
    ListingOptions listing;
};

}  // namespace quillet
