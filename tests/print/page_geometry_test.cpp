#include "print/page_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "support/comma_locale.h"

namespace quillet {
namespace {

// A 210 x 297 mm form printable from (4, 8) to (206, 290) mm.
HCINFO a4Form() {
    return makeForm("", 210, 297, 4, 8, 206, 290);
}

MarginTexts margins(std::string top, std::string left, std::string right, std::string bottom) {
    return MarginTexts{std::move(top), std::move(left), std::move(right), std::move(bottom)};
}

MarginTexts allMargins(const std::string& text) {
    return margins(text, text, text, text);
}

PageGeometry computed(const MarginTexts& texts, const HCINFO& form = a4Form()) {
    PageGeometry geometry;
    const Status result = computePageGeometry(texts, form, geometry);
    EXPECT_TRUE(result.ok()) << result.error();
    return geometry;
}

TEST(PageGeometry, EqualMarginsGiveTheSameNormalAndAlternateEdges) {
    const PageGeometry g = computed(allMargins("2.50 cm"));
    EXPECT_EQ(g.normal, (PageArea{26400, 2100, 18100, 1700}));
    EXPECT_EQ(g.alternate, g.normal);
    // The margins in millimetres are left in the working set.
    EXPECT_EQ(g.current, (PageArea{25, 25, 25, 25}));
}

TEST(PageGeometry, AlternateSetExchangesLeftAndRightMargins) {
    const PageGeometry g = computed(margins("2.50 cm", "3.00 cm", "1.50 cm", "2.50 cm"));
    EXPECT_EQ(g.normal, (PageArea{26400, 2600, 19100, 1700}));
    EXPECT_EQ(g.alternate, (PageArea{26400, 1100, 17600, 1700}));
}

TEST(PageGeometry, InsetsAreRaisedToWholeMillimetresAndMayBeNegative) {
    EXPECT_EQ(computed(margins("2.5", "1.25 cm", "2.5", "2.5")).normal.xLeft, 900);

    // A margin equal to the unprintable strip puts the edge on the printable border.
    const PageGeometry onBorder = computed(margins("0.70 cm", "0.40 cm", "2.5", "2.5"));
    EXPECT_EQ(onBorder.normal.xLeft, 0);
    EXPECT_EQ(onBorder.normal.yTop, 28200);

    HCINFO wideStrip = a4Form();
    wideStrip.xLeftClip = 5;
    PageGeometry narrow = computed(margins("2.5", "0.20 cm", "2.5", "2.5"), wideStrip);
    EXPECT_EQ(narrow.normal.xLeft, -300);
    clampPageGeometry(narrow, SIZEL{20100, 28200});
    EXPECT_EQ(narrow.normal.xLeft, -300);
}

struct MarginReadCase {
    const char* text;
    float xLeft;
};

const MarginReadCase kMarginReadCases[] = {
    {"2,5 cm", 2100},                        // a comma between digits is the decimal separator
    {"2,5", 2100},         {"1,25cm", 900},  // 8.5 mm inset raised to 9
    {"1.000,5 cm", 600},                     // both separators: the number it begins with, 1 cm
    {"2,5,3", 1600},                         // two commas: 2 cm
    {"2,5 inches", 1600},                    // other trailing text: 2 cm
    {"3", 2600},                             // no unit needed
    {" \t 2.5cm", 2100},                     // leading white space skipped
    {"+3.0 inches", 2600},                   // whatever follows the number is ignored
    {"25e-1 cm", 2100},
};

TEST(PageGeometry, MarginTextsAreReadInTheCLocaleOrWithADecimalComma) {
    for (const MarginReadCase& c : kMarginReadCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(computed(margins("2.5", c.text, "2.5", "2.5")).normal.xLeft, c.xLeft);
    }
}

// The program's own locale must not change how a margin reads: under a locale whose
// decimal separator is the comma, "0.70 cm" still means 7 mm.
TEST(PageGeometry, MarginTextsReadTheSameUnderACommaLocale) {
    const CommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    for (const MarginReadCase& c : kMarginReadCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(computed(margins("2.5", c.text, "2.5", "2.5")).normal.xLeft, c.xLeft);
    }
    const PageGeometry g = computed(margins("0.70 cm", "0,40 cm", "2.50 cm", "2,50 cm"));
    EXPECT_EQ(g.normal, (PageArea{28200, 0, 18100, 1700}));
}

TEST(PageGeometry, RefusesMarginsThatAreNoNumberOrAbsurdAndKeepsTheGeometry) {
    struct Case {
        MarginTexts texts;
        const char* message;
    };
    const Case cases[] = {
        {margins("2.5", "abc", "2.5", "2.5"),
         "The Left margin \"abc\" is not a number of centimetres."},
        {margins("", "2.5", "2.5", "2.5"), "The Top margin \"\" is not a number of centimetres."},
        {margins("2.5", "2.5", "cm 2", "2.5"),
         "The Right margin \"cm 2\" is not a number of centimetres."},
        {margins("2.5", "2.5", "2.5", "inf"),
         "The Bottom margin \"inf\" is not a number of centimetres."},
        {margins("2.5", "2.5", "2.5", "nan"),
         "The Bottom margin \"nan\" is not a number of centimetres."},
        {margins("2.5", "1e30", "2.5", "2.5"),
         "The Left margin \"1e30\" is out of range: more than 10000 centimetres."},
        {margins("-20000", "2.5", "2.5", "2.5"),
         "The Top margin \"-20000\" is out of range: more than 10000 centimetres."},
        // The entry field holds 19 characters: the digit after them is never read.
        {margins("2.5", "                   5", "2.5", "2.5"),
         "The Left margin \"                   \" is not a number of centimetres."},
        // The first bad field in the order Top, Left, Right, Bottom is named.
        {margins("2.5", "x", "y", "2.5"), "The Left margin \"x\" is not a number of centimetres."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PageGeometry geometry = computed(allMargins("1.0"));
        const PageGeometry before = geometry;
        const Status result = computePageGeometry(c.texts, a4Form(), geometry);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.message);
        EXPECT_EQ(geometry, before);
    }
}

TEST(PageGeometry, RefusesAFormTooLargeForPageCoordinates) {
    HCINFO huge = a4Form();
    huge.cx = INT_MAX;
    huge.xRightClip = INT_MAX - 2;
    PageGeometry geometry;
    const Status result = computePageGeometry(allMargins("2.5"), huge, geometry);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_EQ(geometry, PageGeometry{});
}

TEST(PageGeometry, ClampPullsInOnlyTheFarEdgesWhereThePageIsSmaller) {
    struct Case {
        SIZEL page;
        PageArea normal;
        PageArea alternate;
    };
    // Unclamped: normal {26400, 2600, 19100, 1700}, alternate {26400, 1100, 17600, 1700}.
    const Case cases[] = {
        {{19100, 26400}, {26400, 2600, 19100, 1700}, {26400, 1100, 17600, 1700}},  // equal
        {{19000, 26400}, {26400, 2600, 19000, 1700}, {26400, 1100, 17600, 1700}},
        {{17000, 26399}, {26399, 2600, 17000, 1700}, {26399, 1100, 17000, 1700}},
        {{0, 0}, {0, 2600, 0, 1700}, {0, 1100, 0, 1700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page.cx << " x " << c.page.cy);
        PageGeometry g = computed(margins("2.50 cm", "3.00 cm", "1.50 cm", "2.50 cm"));
        clampPageGeometry(g, c.page);
        EXPECT_EQ(g.normal, c.normal);
        EXPECT_EQ(g.alternate, c.alternate);
        EXPECT_EQ(g.current, g.normal);
    }
}

}  // namespace
}  // namespace quillet
