/*
 * Builds the attribute record of an outline font for a given face name, zeroing it first so unset
 * fields are 0.
 */
#include "settings/records.h"

#include <cstring>

namespace quillet {

FATTRS makeOutlineFattrs(const char* faceName) {
    FATTRS attrs;
    std::memset(&attrs, 0, sizeof attrs);
    attrs.usRecordLength = sizeof(FATTRS);
    setFixedText(attrs.szFacename, faceName);
    attrs.usCodePage = 850;
    attrs.fsFontUse = FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE;
    return attrs;
}

}  // namespace quillet
