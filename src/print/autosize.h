// AutoSize: the largest whole point size, at most 24, at which no line of the file is wider
// than the text column.
#pragma once

#include <cstdint>
#include <string>

#include "base/cancel_token.h"
#include "device/print_device.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "records/job_settings.h"
#include "render/line_reader.h"
#include "render/line_text.h"

namespace quillet {

inline constexpr int32_t kAutoSizeLargest = 24;
inline constexpr int32_t kAutoSizeSmallest = 1;

// The size found, in whole points; cancelled (by its token: the size is left as it was) or
// failed.
using AutoSizeResult = Outcome<int32_t>;

// Lowers font.pointSize from 24 points until every line fits xRight - xLeft.
// Fails, leaving 1 point, when a line does not fit even at 1 point. Lines are measured as
// the renderer lays them out: tabs expanded, one piece per page break, under the rules.
AutoSizeResult fitFontSize(PresentationSpace& ps, const JobLayout& layout, JobFont& font,
                           int32_t xLeft, int32_t xRight, LineReader& file,
                           const CancelToken* cancel = nullptr, const LineRules& rules = {});

// The whole run on the job's file, layout, font and page areas: an abandoned "AutoSize"
// document, then fit. The token is looked at before each line. The job is not changed: the
// caller takes the result's size.
AutoSizeResult runAutoSize(const JobSnapshot& job, PrintDevice& device,
                           const CancelToken* cancel = nullptr);

// The body size, in 1/65536 points, at which the body face sets charactersPerInch of its
// "0" in an inch (every character, in a monospaced face); within 1 and 1000 points.
Expected<FIXED> sizeForPitch(const JobSnapshot& job, PrintDevice& device, double charactersPerInch);

}  // namespace quillet
