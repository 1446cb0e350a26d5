#include "pdf/pdf_numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

// Glyph codes go into literal strings as raw bytes: a byte that is a string delimiter, the
// escape character or a carriage return (which a reader turns into a line feed) must be
// escaped, or the reader draws other glyphs than the ones written.
TEST(GlyphCodesTest, DelimitersBackslashAndCarriageReturnAreEscaped) {
    struct Case {
        std::vector<uint32_t> glyphs;
        std::string bytes;
    };
    const Case cases[] = {
        {{0x0041}, std::string("\0A", 2)},
        {{0x0028, 0x0029}, std::string("\0\\(\0\\)", 6)},
        {{0x5C0D}, "\\\\\\r"},
        {{0x0A28, 0x2900}, std::string("\n\\(\\)\0", 6)},
        {{0xFFFF, 0x0100}, std::string("\xFF\xFF\x01\0", 4)},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::string out = "(";
        appendGlyphCodes(out, c.glyphs);
        EXPECT_EQ(out, "(" + c.bytes);
    }
}

TEST(PdfNumbersTest, NumbersHaveAPointAndNoTrailingZeros) {
    const std::pair<double, std::string> cases[] = {
        {0.0, "0"}, {12.5, "12.5"}, {-0.004, "0"}, {-1.25, "-1.25"}, {3.14159, "3.14"},
    };
    for (const auto& [value, text] : cases) {
        std::string out;
        appendPdfNumber(out, value);
        EXPECT_EQ(out, text) << value;
    }
}

}  // namespace
}  // namespace quillet

#include "pdf/paper_points.h"

namespace quillet {
namespace {

// A form holds whole millimetres; a paper measured in inches gets its exact size in points,
// either way round, and every other form its millimetres.
TEST(PagePoints, InchPapersAreExactAndMillimetresStayMillimetres) {
    const struct {
        int32_t cx, cy;
        double width, height;
    } cases[] = {
        {216, 279, 612, 792},            // Letter
        {279, 216, 792, 612},            // Letter, landscape
        {216, 356, 612, 1008},           // Legal
        {279, 432, 792, 1224},           // Tabloid
        {210, 297, 595.2756, 841.8898},  // A4, already exact
        {148, 210, 419.5276, 595.2756},  // A5
        {217, 279, 615.1181, 790.8661},  // not an inch paper
    };
    for (const auto& c : cases) {
        HCINFO form{};
        form.cx = c.cx;
        form.cy = c.cy;
        const PagePoints size = pagePointsOf(form);
        EXPECT_NEAR(size.width, c.width, 1e-4) << c.cx << "x" << c.cy;
        EXPECT_NEAR(size.height, c.height, 1e-4) << c.cx << "x" << c.cy;
    }
}

}  // namespace
}  // namespace quillet
