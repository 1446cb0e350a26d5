/*
 * Turns the stored option and font records into the values a job works with, copied so that later
 * changes to a record do not reach a layout or font already made.
 */
#include "records/job_settings.h"

namespace quillet {

JobLayout layoutFromRecord(const OptionsRecord& options) {
    JobLayout layout;
    layout.oneSided = options.oneSided != 0;
    layout.shadeTitle = options.shadeTitle != 0;
    layout.lineNumbers = options.lineNumbers != 0;
    layout.wrapLines = options.wrapLines != 0;
    layout.bottomEnabled = options.bottomEnabled != 0;
    layout.alternateMargins = options.alternateMargins != 0;
    layout.titleSpec = fixedText(options.titleSpec);
    layout.bottomSpec = fixedText(options.bottomSpec);
    return layout;
}

JobFont fontFromRecord(const FONTDLG& fontinfo) {
    return JobFont{fontinfo.fAttrs, fontinfo.fxPointSize};
}

}  // namespace quillet
