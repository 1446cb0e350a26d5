// Where the pages of a sheet go across it: the one place that splits a two-page sheet, so
// the text, the fields, the frames and AutoSize's measure all use the same columns.
#pragma once

#include <cstdint>

namespace quillet {

// Text and fields keep this far in from the frame's left and right edges.
inline constexpr int32_t kTextInset = 300;
// Each page's text on a two-page sheet keeps 5.5 mm off the middle.
inline constexpr int32_t kColumnGap = 550;

struct TextColumn {
    int32_t xLeft = 0;
    int32_t xRight = 0;
    bool operator==(const TextColumn&) const = default;
};

struct SheetColumns {
    int32_t mid = 0;   // the middle of the sheet's text, where a two-page sheet splits
    TextColumn left;   // the only column of a one-page sheet
    TextColumn right;  // the right page's column; the same as left on a one-page sheet
};

// The columns between xLeft and xRight (the text edges, already inset): the whole width
// for one page per sheet, else the halves kColumnGap either side of the middle.
SheetColumns sheetColumns(int32_t xLeft, int32_t xRight, bool twoPages);

// The same from the frame's edges, with kTextInset taken off both sides.
SheetColumns sheetColumnsInFrame(float frameLeft, float frameRight, bool twoPages);

}  // namespace quillet
