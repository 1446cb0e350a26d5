/*
 * Compares the readable texts for option keywords, choice values and media names with fixed
 * strings. The labelling functions already run while the table is built, so the loop only compares
 * finished strings.
 */
#include "printer/option_labels.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(OptionLabels, NameOptionsChoicesAndMediaReadably) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    // A custom media name carries its size twice and shows it once. The two B5 sizes must stay
    // distinct: "B5" for ISO, "JIS B5" for the other.
    const Case cases[] = {
        {optionLabel("media"), "Paper size"},
        {optionLabel("print-color-mode"), "Color mode"},
        {optionLabel("finishings-col"), "Finishings col"},
        {choiceLabel("sides", "two-sided-short-edge"), "Two-sided (short edge)"},
        {choiceLabel("print-quality", "5"), "High"},
        {choiceLabel("media-source", "tray-1"), "Tray 1"},
        {mediaName("iso_b5_176x250mm"), "B5"},
        {mediaName("iso_a4_210x297mm_borderless"), "A4 (Borderless)"},
        {mediaName("na_letter_8.5x11in"), "Letter"},
        {mediaName("na_number-10_4.125x9.5in"), "Number 10"},
        {mediaName("jis_b5_182x257mm"), "JIS B5"},
        {mediaName("custom_68.79x95.25mm_68.79x95.25mm"), "68.79 x 95.25 mm"},
        {mediaName("Letter"), "Letter"},  // not a PWG name: as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected);
}

}  // namespace
}  // namespace quillet
