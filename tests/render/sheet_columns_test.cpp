/*
 * Checks how the width of a sheet is divided into text columns, for one page or for two side by
 * side. The first test gives the text edges directly and compares against worked values, including
 * edges at the limits of int32_t. The second starts from frame edges and requires the same columns
 * as the text edges inside that frame.
 */
#include "render/sheet_columns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quillet {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The middle is half the sum of the edges, rounded down also below zero: -1001 and 1000 give -1,
// not 0. With two pages each column stays 550 from it, so 11000 gives 10450 and 11550. Results
// beyond the int32_t range stop at its edge: with the middle at kMax - 50 the right column would
// start at kMax + 500 and is held at kMax. A column may then end before it begins, as {kMax - 100,
// kMax - 600} does.
TEST(SheetColumns, SplitsTwoPageSheetsAroundTheMiddle) {
    struct Case {
        const char* what;
        int32_t xLeft, xRight;
        bool twoPages;
        int32_t mid;
        // With one page both columns hold the whole width, and mid is still the halfway point.
        TextColumn left, right;
    };
    const Case cases[] = {
        {"one page: the whole width", 1000, 21000, false, 11000, {1000, 21000}, {1000, 21000}},
        {"two pages, even width", 1000, 21000, true, 11000, {1000, 10450}, {11550, 21000}},
        {"two pages, odd width rounds the middle down",
         1000,
         21001,
         true,
         11000,
         {1000, 10450},
         {11550, 21001}},
        {"two pages left of the origin", -1001, 1000, true, -1, {-1001, -551}, {549, 1000}},
        {"the widest sheet: no overflow", kMin, kMax, true, -1, {kMin, -551}, {549, kMax}},
        {"the right page stops at the range's edge",
         kMax - 100,
         kMax,
         true,
         kMax - 50,
         {kMax - 100, kMax - 600},
         {kMax, kMax}},
        {"the left page stops at the range's edge",
         kMin,
         kMin + 100,
         true,
         kMin + 50,
         {kMin, kMin},
         {kMin + 600, kMin + 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetColumns columns = sheetColumns(c.xLeft, c.xRight, c.twoPages);
        EXPECT_EQ(columns.mid, c.mid);
        EXPECT_EQ(columns.left, c.left);
        EXPECT_EQ(columns.right, c.right);
    }
}

// The job and AutoSize start from the frame; the renderer from the inset text edges. Both
// must arrive at the same columns.
TEST(SheetColumns, FrameEdgesGiveTheTextEdgesColumns) {
    // The odd widths test the rounding: 700 to 20301 has its middle at 10500.5, which must become
    // 10500 by both ways.
    const struct {
        float frameLeft, frameRight;
    } frames[] = {{700.0f, 20300.0f}, {700.0f, 20301.0f}, {0.0f, 14850.0f}, {1234.0f, 28465.0f}};
    for (const auto& f : frames) {
        for (const bool twoPages : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << f.frameLeft << ".." << f.frameRight << " two pages " << twoPages);
            const SheetColumns fromFrame = sheetColumnsInFrame(f.frameLeft, f.frameRight, twoPages);
            // The inset is added on the left and taken off on the right, so it cancels out in the
            // sum and leaves the middle where the frame has it.
            const SheetColumns fromText =
                sheetColumns(static_cast<int32_t>(f.frameLeft) + kTextInset,
                             static_cast<int32_t>(f.frameRight) - kTextInset, twoPages);
            EXPECT_EQ(fromFrame.mid, fromText.mid);
            EXPECT_EQ(fromFrame.left, fromText.left);
            EXPECT_EQ(fromFrame.right, fromText.right);
            // The half frames split where the text does: halfway across the frame.
            EXPECT_EQ(fromFrame.mid,
                      static_cast<int32_t>(f.frameLeft + (f.frameRight - f.frameLeft) * 0.5f));
        }
    }
}

}  // namespace
}  // namespace quillet
