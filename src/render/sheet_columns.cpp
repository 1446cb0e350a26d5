/*
 * Splits the width between two text edges into one column or two; the frame version insets its
 * edges first, then shares the same arithmetic.
 */
#include "render/sheet_columns.h"

#include "base/int_clamp.h"

namespace quillet {

SheetColumns sheetColumns(int32_t xLeft, int32_t xRight, bool twoPages) {
    SheetColumns columns;
    // 64 bits: the difference of two far-apart edges does not fit 32.
    columns.mid = saturateToInt32(xLeft + (static_cast<int64_t>(xRight) - xLeft) / 2);
    columns.left = {xLeft, xRight};
    columns.right = columns.left;
    if (twoPages) {
        // Edges 300 and 20300 give mid 10300, so the left column ends at 9750 and the right begins
        // at 10850.
        columns.left.xRight = saturateToInt32(int64_t{columns.mid} - kColumnGap);
        columns.right.xLeft = saturateToInt32(int64_t{columns.mid} + kColumnGap);
    }
    return columns;
}

SheetColumns sheetColumnsInFrame(float frameLeft, float frameRight, bool twoPages) {
    return sheetColumns(static_cast<int32_t>(frameLeft + kTextInset),
                        static_cast<int32_t>(frameRight - kTextInset), twoPages);
}

}  // namespace quillet
