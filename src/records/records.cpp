/*
 * Builds font and form records from zeroed memory, so members not set here are zero.
 */
#include "records/records.h"

#include <cstring>

namespace quillet {

// The name must not be null, since it becomes a string_view; beyond 31 characters it is cut.
FATTRS makeOutlineFattrs(const char* faceName) {
    FATTRS attrs;
    std::memset(&attrs, 0, sizeof attrs);
    attrs.usRecordLength = sizeof(FATTRS);
    setFixedText(attrs.szFacename, faceName);
    attrs.usCodePage = 850;
    attrs.fsFontUse = FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE;
    return attrs;
}

HCINFO makeForm(std::string_view name, int32_t cx, int32_t cy, int32_t xLeftClip,
                int32_t yBottomClip, int32_t xRightClip, int32_t yTopClip) {
    // xPels, yPels and flAttributes stay zero; a caller needing HCAPS_CURRENT sets it afterwards.
    HCINFO form;
    std::memset(&form, 0, sizeof form);
    setFixedText(form.szFormname, name);
    form.cx = cx;
    form.cy = cy;
    form.xLeftClip = xLeftClip;
    form.yBottomClip = yBottomClip;
    form.xRightClip = xRightClip;
    form.yTopClip = yTopClip;
    return form;
}

}  // namespace quillet
