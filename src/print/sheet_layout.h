// The fixed distances of the two sheet layouts, in page units.
#pragma once

#include <cstdint>

#include "render/sheet_columns.h"

namespace quillet {

struct SheetLayout {
    int32_t lineWidth;            // every frame and box
    int32_t boxHeight;            // title box and bottom box
    int32_t inset;                // field and body text from the area's left and right edges
    int32_t bodyTop;              // top of the body below yTop
    int32_t bodyBottomWithField;  // bottom of the body above yBottom, bottom field on
    int32_t bodyBottomPlain;      // bottom of the body above yBottom, bottom field off
};

inline constexpr SheetLayout kOnePagePerSheet{40, 750, kTextInset, 800, 1050, 300};
inline constexpr SheetLayout kTwoPagesPerSheet{30, 535, kTextInset, 585, 835, 300};

// Each half frame of a two-page sheet ends this far from the sheet's midpoint.
inline constexpr int32_t kHalfFrameGap = 250;

}  // namespace quillet
