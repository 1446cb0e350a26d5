// The page areas in page units, from the four margin texts and the printer's current form.
#pragma once

#include <string>

#include "base/result.h"
#include "device/gpi_types.h"
#include "records/records.h"

namespace quillet {

struct PageArea {
    float yTop = 0;
    float xLeft = 0;
    float xRight = 0;
    float yBottom = 0;
    bool operator==(const PageArea&) const = default;
};

struct PageGeometry {
    PageArea normal;
    PageArea current;
    PageArea alternate;
    bool operator==(const PageGeometry&) const = default;
};

// The four margins in centimetres, read as computePageGeometry reads them (yTop, xLeft,
// xRight, yBottom). Refuses a text that does not begin with a number, naming the field.
Expected<PageArea> readMarginCentimetres(const MarginTexts& margins);

// Fills normal and alternate (left and right margins exchanged) from the margin texts
// (centimetres) and the form (millimetres). Refuses, with a message naming the field, a
// margin text that does not begin with a number; the geometry is then left unchanged.
Status computePageGeometry(const MarginTexts& margins, const HCINFO& form, PageGeometry& geometry);

// Clamps xRight and yTop of both sets to the presentation page size, then current = normal.
void clampPageGeometry(PageGeometry& geometry, SIZEL pageSize);

}  // namespace quillet
