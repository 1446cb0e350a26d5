/*
 * Checks how a face name and selection bits become a font family and three style flags. Rows start
 * from an outline FATTRS made from the name, take on the bits and compare the complete request.
 * Style words count in either letter case and at both ends of the name, and they are removed from
 * the family.
 */
#include "fonts/font_request.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct RequestCase {
    const char* faceName;
    uint16_t fsSelection;
    FontRequest expected;
};

class FontRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(FontRequestTest, StyleWordsAndBitsBecomeWeightAndSlant) {
    const RequestCase& c = GetParam();
    FATTRS attrs = makeOutlineFattrs(c.faceName);
    // Set after makeOutlineFattrs, so the row's bits replace any value it left there.
    attrs.fsSelection = c.fsSelection;
    EXPECT_EQ(fontRequestFor(attrs), c.expected) << c.faceName;
}

// Blanks are trimmed and collapsed: "  Courier   New  " gives "Courier New", which keeps its name
// although plain "Courier" becomes "Nimbus Mono PS".
INSTANTIATE_TEST_SUITE_P(
    FaceNames, FontRequestTest,
    ::testing::Values(
        RequestCase{"Courier", 0, {"Nimbus Mono PS", false, false, false}},
        RequestCase{"Helvetica Bold", 0, {"Nimbus Sans", true, false, false}},
        RequestCase{"helvetica BOLD italic", 0, {"Nimbus Sans", true, true, false}},
        RequestCase{"Times New Roman Italic", 0, {"Nimbus Roman", false, true, false}},
        RequestCase{"DejaVu Sans Mono Oblique", 0, {"DejaVu Sans Mono", false, false, true}},
        RequestCase{"Bold DejaVu Serif", 0, {"DejaVu Serif", true, false, false}},
        RequestCase{"DejaVu Sans", FATTR_SEL_BOLD, {"DejaVu Sans", true, false, false}},
        RequestCase{
            "Courier", FATTR_SEL_ITALIC | FATTR_SEL_BOLD, {"Nimbus Mono PS", true, true, false}},
        RequestCase{"Courier", FATTR_SEL_UNDERSCORE, {"Nimbus Mono PS", false, false, false}},
        RequestCase{"  Courier   New  ", 0, {"Courier New", false, false, false}},
        RequestCase{"", 0, {"", false, false, false}}));

}  // namespace
}  // namespace quillet
