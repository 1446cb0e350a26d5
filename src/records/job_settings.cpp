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

void storeLayout(const JobLayout& layout, OptionsRecord& options) {
    options.oneSided = layout.oneSided ? 1 : 0;
    options.twoSided = layout.oneSided ? 0 : 1;
    options.shadeTitle = layout.shadeTitle ? 1 : 0;
    options.lineNumbers = layout.lineNumbers ? 1 : 0;
    options.wrapLines = layout.wrapLines ? 1 : 0;
    options.bottomEnabled = layout.bottomEnabled ? 1 : 0;
    options.alternateMargins = layout.alternateMargins ? 1 : 0;
    setFixedText(options.titleSpec, layout.titleSpec);
    setFixedText(options.bottomSpec, layout.bottomSpec);
}

JobFont fontFromRecord(const FONTDLG& fontinfo) {
    return JobFont{fontinfo.fAttrs, fontinfo.fxPointSize};
}

}  // namespace quillet
