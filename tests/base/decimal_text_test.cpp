/*
 * Checks reading and writing of decimal numbers independently of the process locale.
 * leadingDecimal takes the number at the start of a text and accepts a comma under certain
 * conditions, and fixedDecimal writes a fixed number of places with a point. Both are run again
 * under a locale that uses a comma.
 */
#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "support/comma_locale.h"

namespace quillet {
namespace {

struct ReadCase {
    const char* text;
    std::optional<double> value;
};

// Each case read with the unit "cm", as the margin fields are.
const ReadCase kMarginTexts[] = {
    {"2.5 cm", 2.5},      {"2,5 cm", 2.5},       {"2,5", 2.5},     {"2,5cm", 2.5},
    {" 0,70 cm ", 0.70},  {"-0,5 cm", -0.5},     {"+1,25", 1.25},  {"3", 3.0},
    {"3 cm", 3.0},        {"1.000,5", 1.0},      {"1,000.5", 1.0}, {"2,5,3", 2.0},
    {"2,5 cm x", 2.0},    {"2,5 in", 2.0},       {"2,", 2.0},      {",5", std::nullopt},
    {"2, 5", 2.0},        {"2,5e3", 2.0},        {"1e1 cm", 10.0}, {"", std::nullopt},
    {"cm", std::nullopt}, {"abc", std::nullopt}, {"0x1p1", 2.0},   {"2.5,1", 2.5},
};

// The ASSERT leaves only this helper, so the caller's loop goes on with its next case.
void expectReads(const ReadCase& c, std::string_view unit) {
    const std::optional<double> value = leadingDecimal(c.text, unit);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
    }
}

// The comma counts if the number is followed by nothing or by the unit: "2,5 cm" is 2.5, but "2,5
// in" stops at 2. A point read earlier ends the matter, so "1.000,5" is 1.
TEST(LeadingDecimal, ReadsACommaBetweenDigitsAsTheDecimalSeparator) {
    for (const ReadCase& c : kMarginTexts)
        expectReads(c, "cm");
}

// With no unit given, "10,5 cm" has unknown text after the number and reads as 10.
TEST(LeadingDecimal, WithoutAUnitOnlyABareCommaNumberCounts) {
    const ReadCase cases[] = {
        {"10,5", 10.5}, {" 10,5 ", 10.5}, {"10,5pt", 10.0}, {"10,5 cm", 10.0}};
    for (const ReadCase& c : cases)
        expectReads(c, {});
}

TEST(LeadingDecimal, ReadsTheSameUnderACommaLocale) {
    const CommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    for (const ReadCase& c : kMarginTexts)
        expectReads(c, "cm");
}

TEST(FixedDecimal, WritesADecimalPointAsPrintfRounds) {
    struct Case {
        double value;
        int places;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12
    // and 0.38. The double for -1.005 lies slightly closer to zero, which gives -1.00.
    const Case cases[] = {{0.7, 2, "0.70"},     {7.0 / 10, 2, "0.70"}, {2.5, 2, "2.50"},
                          {0.125, 2, "0.12"},   {0.375, 2, "0.38"},    {12.0, 0, "12"},
                          {-1.005, 2, "-1.00"}, {1234.5, 1, "1234.5"}};
    for (const Case& c : cases) {
        EXPECT_EQ(fixedDecimal(c.value, c.places), c.text) << c.value;
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*f", c.places, c.value);
        EXPECT_EQ(fixedDecimal(c.value, c.places), printed) << c.value;
    }
}

TEST(FixedDecimal, KeepsThePointUnderACommaLocale) {
    const CommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    char printed[64];
    // Proves that the locale is in effect. Without it the check below would pass for the wrong
    // reason.
    std::snprintf(printed, sizeof printed, "%.2f", 0.7);
    EXPECT_STREQ(printed, "0,70") << "the locale must really write a comma";
    EXPECT_EQ(fixedDecimal(0.7, 2), "0.70");
}

}  // namespace
}  // namespace quillet
