/*
 * Exercises the margin check with a form whose unprintable strips all differ in width, so a
 * mixed-up side shows as a wrong minimum. One test passes margin texts in and compares the sides
 * found, their order and both numbers. The other passes hand-made findings to the function that
 * words them, so each test stands without the other.
 */
#include "print/margin_check.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// A4 whose printable area leaves 7 mm left, 5 mm right, 6 mm top and 4 mm bottom.
HCINFO a4WithStrips() {
    HCINFO form{};
    form.cx = 210;
    form.cy = 297;
    // Clip values are positions measured from the left and bottom edges, so the right strip is 210
    // - 205 = 5 mm and the top one 297 - 291 = 6 mm.
    form.xLeftClip = 7;
    form.xRightClip = 205;
    form.yBottomClip = 4;
    form.yTopClip = 291;
    return form;
}

TEST(MarginCheck, FindsNegativeMarginsAndThoseBelowThePrintersMinimum) {
    struct Case {
        MarginTexts margins;  // top, left, right, bottom
        std::vector<MarginOutside> outside;
    };
    const Case cases[] = {
        {{"0.60 cm", "0.70 cm", "0.50 cm", "0.40 cm"}, {}},  // exactly the minimum
        {{"2", "2", "2", "2"}, {}},
        {{"2", "-1", "2", "2"}, {{"left", -1.0f, 0.7f}}},
        {{"2", "0.1", "2", "2"}, {{"left", 0.1f, 0.7f}}},
        {{"0.59", "2", "0.49", "0"},
         {{"top", 0.59f, 0.6f}, {"right", 0.49f, 0.5f}, {"bottom", 0.0f, 0.4f}}},
        {{"x", "-1", "2", "2"}, {}},  // not a number: the geometry reports that
    };
    for (const Case& c : cases) {
        const std::vector<MarginOutside> found =
            marginsOutsidePrintableArea(c.margins, a4WithStrips());
        // Stops on a differing count, because the loop below indexes both lists by the size of
        // found.
        ASSERT_EQ(found.size(), c.outside.size()) << c.margins.top << " " << c.margins.left;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].side, c.outside[i].side);
            EXPECT_FLOAT_EQ(found[i].marginCm, c.outside[i].marginCm);
            EXPECT_FLOAT_EQ(found[i].minimumCm, c.outside[i].minimumCm);
        }
    }
}

TEST(MarginCheck, SaysWhichMarginAndWhereThePrintableAreaBegins) {
    // Findings are joined by one space, and a negative number takes U+2212 as its sign.
    EXPECT_EQ(marginsOutsideText({{"left", -1.0f, 0.7f}}),
              "The left margin (\u22121.00 cm) is outside the printable area (0.70 cm).");
    EXPECT_EQ(marginsOutsideText({{"top", 0.1f, 0.7f}, {"bottom", 0.0f, 0.4f}}),
              "The top margin (0.10 cm) is outside the printable area (0.70 cm). The bottom "
              "margin (0.00 cm) is outside the printable area (0.40 cm).");
}

}  // namespace
}  // namespace quillet
