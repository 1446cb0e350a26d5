// The typed settings one job prints with, apart from the stored records: the options record
// and the font dialog record are converted to them where the profile is read and where the
// dialog's controls are captured.
#pragma once

#include <cstdint>
#include <string>

#include "records/highlight_options.h"
#include "records/listing_options.h"
#include "records/records.h"

namespace quillet {

// The layout flags and the two field specifications.
struct JobLayout {
    bool oneSided = false;  // one page per sheet; else two
    bool shadeTitle = false;
    bool lineNumbers = false;
    bool wrapLines = false;
    bool bottomEnabled = false;
    bool alternateMargins = false;
    std::string titleSpec;
    std::string bottomSpec;
    bool operator==(const JobLayout&) const = default;
};

// The body font: the face and its attributes, and the size in 16.16 points.
struct JobFont {
    FATTRS attrs{};
    int32_t pointSize = 0;
};

struct JobSettings {
    JobLayout layout;
    JobFont font;
    ListingOptions listing;
    HighlightOptions highlight;
};

// The layout as a job reads the record: any non-zero flag is set.
JobLayout layoutFromRecord(const OptionsRecord& options);

JobFont fontFromRecord(const FONTDLG& fontinfo);

}  // namespace quillet
