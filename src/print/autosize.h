// AutoSize: the largest whole point size, at most 24, at which no line of the file is wider
// than the text column.
#pragma once

#include <cstdint>
#include <string>

#include "base/cancel_token.h"
#include "device/print_device.h"
#include "print/page_geometry.h"
#include "records/listing_options.h"
#include "records/records.h"
#include "render/line_reader.h"
#include "render/line_text.h"

namespace quillet {

inline constexpr int32_t kAutoSizeLargest = 24;
inline constexpr int32_t kAutoSizeSmallest = 1;

struct AutoSizeOutcome {
    bool ok = false;
    bool cancelled = false;  // stopped by its token: the size is left as it was
    int32_t points = 0;      // the size found (also left in fontinfo.fxPointSize)
    std::string error;
};

// Lowers fontinfo.fxPointSize from 24 points until every line fits xRight - xLeft.
// Fails, leaving 1 point, when a line does not fit even at 1 point. Lines are measured as
// the renderer lays them out: tabs expanded, one piece per page break, under the rules.
AutoSizeOutcome fitFontSize(PresentationSpace& ps, const OptionsRecord& options, FONTDLG& fontinfo,
                            int32_t xLeft, int32_t xRight, LineReader& file,
                            const CancelToken* cancel = nullptr, const LineRules& rules = {});

// The whole run: open the file, clamp the geometry, an abandoned "AutoSize" document, fit.
// The token is looked at before each line; a cancelled or failed run keeps the old size.
AutoSizeOutcome runAutoSize(OptionsRecord& options, FONTDLG& fontinfo, PageGeometry& geometry,
                            PrintDevice& device, const CancelToken* cancel = nullptr,
                            const ListingOptions& listing = {});

}  // namespace quillet
