// Drawings read back as pixels: the PDF is rendered with pdftoppm and looked at where a
// fault would show.
#include <gtest/gtest.h>

#include "device/text_decoration.h"
#include "page_raster.h"
#include "pdf/cairo_device.h"
#include "pdf/cairo_image_device.h"
#include "pdf/file_sink.h"
#include "pdf/pdf_device.h"
#include "render/frame.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;

constexpr int kDpi = 150;

// 210 x 297 mm, printable from (5, 10) to (205, 290) mm: page unit (0, 0) is 5 mm from the
// left edge and 10 mm above the bottom edge.
HCINFO a4Form() {
    return makeForm("A4", 210, 297, 5, 10, 205, 290);
}

// The same drawings through the device that writes the PDF itself and the cairo one.
enum class Writer { cairo, own };

std::string writerName(const ::testing::TestParamInfo<Writer>& info) {
    return info.param == Writer::cairo ? "Cairo" : "Own";
}

class DrawnPdf : public ::testing::TestWithParam<Writer> {
protected:
    // Runs draw on a one-page document and renders the page.
    template <typename Draw>
    PageRaster render(Draw draw) {
        const std::string pdf = folder.file("page" + std::to_string(++pages) + ".pdf");
        auto sink = [&] { return std::make_unique<FileSink>(pdf, false); };
        std::unique_ptr<MeasuringDevice> made;
        if (GetParam() == Writer::cairo)
            made = std::make_unique<CairoDevice>(a4Form(), fonts, sink);
        else
            made = std::make_unique<PdfDevice>(a4Form(), fonts, sink);
        MeasuringDevice& device = *made;
        device.startDocument("Quillet/2");
        draw(device);
        const Expected<SpoolReceipt> result = device.endDocument();
        EXPECT_TRUE(result.ok()) << result.error();
        return PageRaster(pdf, folder.file("page" + std::to_string(pages)), kDpi);
    }

    TempFolder folder;
    int pages = 0;
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
};

// The frame's stroke takes the default line join, a bevel: the corners are chamfered. (cairo
// writes the outline, which ends where it starts, as a closed rectangle, so the first corner
// is chamfered too instead of squared by the two line ends meeting there.)
TEST_P(DrawnPdf, FrameCornersAreBevelled) {
    // Lines 4 mm wide around (20, 20) to (100, 100) mm of the printable area, that is
    // (25, 30) to (105, 110) mm on the paper; the outer edge of the line lies 2 mm further.
    const PageRaster page =
        render([](PresentationSpace& ps) { drawFrame(ps, 2000, 2000, 10000, 10000, 400, 0); });
    ASSERT_FALSE(page.empty());
    struct Corner {
        const char* name;
        double x, y;    // the rectangle's corner on the paper, mm
        double dx, dy;  // towards the outside
    };
    const Corner corners[] = {{"bottom left", 25, 30, -1, -1},
                              {"top left", 25, 110, -1, 1},
                              {"top right", 105, 110, 1, 1},
                              {"bottom right", 105, 30, 1, -1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        // Inside the line beside the corner: ink on both sides.
        EXPECT_TRUE(page.darkAtMm(c.x + c.dx * 1.0, c.y - c.dy * 10));
        EXPECT_TRUE(page.darkAtMm(c.x - c.dx * 10, c.y + c.dy * 1.0));
        // Near the outer corner point, 0.85 mm outside the bevel's chamfer line, a mitre
        // would have ink; inside the chamfer line there is ink.
        EXPECT_FALSE(page.darkAtMm(c.x + c.dx * 1.6, c.y + c.dy * 1.6));
        EXPECT_TRUE(page.darkAtMm(c.x + c.dx * 1.0, c.y + c.dy * 0.6));
        // Beyond the line's outer edge nothing is drawn.
        EXPECT_FALSE(page.darkAtMm(c.x + c.dx * 2.5, c.y + c.dy * 2.5));
    }
}

// The preview's pictures bevel the frame's first corner like the others, as the print does.
TEST(PreviewPicture, FrameCornersAreBevelledLikeThePrint) {
    constexpr double kPixelsPerMm = 8;
    auto fonts = std::make_shared<FontLibrary>();
    CairoImageDevice preview(a4Form(), fonts);
    preview.setResolution(kPixelsPerMm);
    preview.startDocument("Quillet/2");
    drawFrame(preview, 2000, 2000, 10000, 10000, 400, 0);
    ASSERT_TRUE(preview.endDocument().ok());
    ASSERT_EQ(preview.pages().size(), 1u);
    const PageImage& picture = preview.pages()[0];
    // Millimetres on the paper, from its bottom-left corner, as in FrameCornersAreBevelled.
    auto dark = [&](double x, double y) {
        const uint32_t rgb = picture.pixel(static_cast<int>(x * kPixelsPerMm),
                                           static_cast<int>((297 - y) * kPixelsPerMm));
        return ((rgb >> 16) & 0xFF) < 128;
    };
    struct Corner {
        const char* name;
        double x, y, dx, dy;
    };
    const Corner corners[] = {{"bottom left", 25, 30, -1, -1},
                              {"top left", 25, 110, -1, 1},
                              {"top right", 105, 110, 1, 1},
                              {"bottom right", 105, 30, 1, -1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(dark(c.x + c.dx * 1.0, c.y - c.dy * 10));
        EXPECT_FALSE(dark(c.x + c.dx * 1.6, c.y + c.dy * 1.6)) << "chamfered, not square";
        EXPECT_TRUE(dark(c.x + c.dx * 1.0, c.y + c.dy * 0.6));
    }
}

// ---- font attributes ---------------------------------------------------------------------

constexpr int32_t kAttrPoints = 48;
constexpr POINTL kTextAt{2000, 20000};  // 25 mm from the paper's left, 210 mm up

FATTRS monoFont(uint16_t fsSelection) {
    FATTRS attrs = makeOutlineFattrs("DejaVu Sans Mono");
    attrs.fsSelection = fsSelection;
    return attrs;
}

void drawText(PresentationSpace& ps, const FATTRS& attrs, std::u32string_view text) {
    ps.createLogFont(1, attrs);
    ps.setCharSet(1);
    ps.setCharBox({charBoxForPoints(kAttrPoints), charBoxForPoints(kAttrPoints)});
    ps.setTextAlignment(TA_LEFT, TA_BOTTOM);
    ps.charStringAt(kTextAt, text);
}

// Underline and strikeout show in the gap between words, where the plain text leaves the
// paper white, at the heights the font gives for them.
TEST_P(DrawnPdf, UnderlineAndStrikeoutAreDrawnAtTheFontsOwnPositions) {
    const FATTRS plain = monoFont(0);
    const DecorationMetrics metrics = fonts->decorationMetrics(plain);
    const double emMm = charBoxForPoints(kAttrPoints) / 65536.0 / 100.0;
    const double baselineMm =
        10 +
        (kTextAt.y + textDescent({charBoxForPoints(kAttrPoints), charBoxForPoints(kAttrPoints)},
                                 fonts->descenderEm(plain))) /
            100.0;
    const double underlineMm = baselineMm + metrics.underlinePositionEm * emMm;
    const double strikeoutMm = baselineMm + metrics.strikeoutPositionEm * emMm;
    // The font's own strokes: the underline below the baseline, the strikeout through the
    // middle of the small letters, both thick enough to see at 150 dpi.
    ASSERT_LT(metrics.underlinePositionEm, 0);
    ASSERT_GT(metrics.strikeoutPositionEm, 0.15);
    ASSERT_GT(metrics.underlineThicknessEm * emMm, 0.4);
    ASSERT_GT(metrics.strikeoutThicknessEm * emMm, 0.4);

    // DejaVu Sans Mono advances 0.602 em: the two blanks run from 1.2 to 2.4 em.
    const double gapMm = 25 + 1.8 * emMm;
    const double endMm = 25 + 6 * 0.602 * emMm;  // past the last letter
    struct Case {
        const char* name;
        uint16_t bits;
        bool underline, strikeout;
    };
    const Case cases[] = {
        {"plain", 0, false, false},
        {"underscore", FATTR_SEL_UNDERSCORE, true, false},
        {"strikeout", FATTR_SEL_STRIKEOUT, false, true},
        {"both", FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageRaster page =
            render([&](PresentationSpace& ps) { drawText(ps, monoFont(c.bits), U"MM  MM"); });
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.darkAtMm(gapMm, underlineMm), c.underline);
        EXPECT_EQ(page.darkAtMm(gapMm, strikeoutMm), c.strikeout);
        // The strokes end with the text's measured width.
        EXPECT_FALSE(page.darkAtMm(endMm + 1.0, underlineMm));
        EXPECT_FALSE(page.darkAtMm(endMm + 1.0, strikeoutMm));
        // Midway between the two strokes, in the gap, stays white.
        EXPECT_FALSE(page.darkAtMm(gapMm, (underlineMm + strikeoutMm) / 2));
    }
}

// Outlined glyphs are stroked, not filled: the ink is a fraction of the filled letters',
// but the letters are there, in the same place. Shaped lines (here: combining accents) are
// outlined like the others.
TEST_P(DrawnPdf, OutlineStrokesTheGlyphOutlinesInsteadOfFillingThem) {
    const auto inkOf = [this](uint16_t bits, std::u32string_view text) {
        const PageRaster page = render(
            [&](PresentationSpace& ps) { drawText(ps, monoFont(bits | FATTR_SEL_BOLD), text); });
        EXPECT_FALSE(page.empty());
        // The text's box: 25 mm from the left, from 205 to 245 mm up, wide enough for four
        // letters at 48 points (with accents above them).
        const double px = page.pixelsPerMm();
        const int top = page.height() - static_cast<int>(250 * px);
        const int bottom = page.height() - static_cast<int>(200 * px);
        return std::pair{
            page.darkCount(static_cast<int>(20 * px), top, static_cast<int>(100 * px), bottom),
            page.darkCount(0, 0, page.width(), page.height())};
    };
    const std::u32string texts[] = {U"MMMM", U"M\u0301M\u0301M\u0308M\u0308"};
    for (const std::u32string& text : texts) {
        SCOPED_TRACE(text.size());
        const auto [filled, filledAll] = inkOf(0, text);
        const auto [outlined, outlinedAll] = inkOf(FATTR_SEL_OUTLINE, text);
        ASSERT_GT(filled, 1000);
        EXPECT_EQ(filledAll, filled);  // nothing outside the box
        EXPECT_EQ(outlinedAll, outlined);
        EXPECT_GT(outlined, filled / 10);
        EXPECT_LT(outlined, filled * 2 / 3);
    }
}

// Text drawn while the job builds a path leaves the path as it was: here a square begun
// before a line whose character no font has (drawn as a box), filled after it.
TEST_P(DrawnPdf, APathBegunBeforeTextSurvivesItsMissingGlyphBoxes) {
    const std::u32string texts[] = {U"A\uE000B", U"e\u0301\uE000"};  // unshaped, shaped
    for (const std::u32string& text : texts) {
        SCOPED_TRACE(text.size());
        const PageRaster page = render([&](PresentationSpace& ps) {
            // A 20 mm square from (20, 20) mm of the printable area: (25, 30) mm on the paper.
            const POINTL corners[] = {{4000, 2000}, {4000, 4000}, {2000, 4000}, {2000, 2000}};
            ps.beginPath();
            ps.move({2000, 2000});
            ps.polyLine(corners);
            drawText(ps, monoFont(0), text);
            ps.endPath();
            ps.fillPath();
        });
        ASSERT_FALSE(page.empty());
        EXPECT_TRUE(page.darkAtMm(35, 40)) << "the square's middle is filled";
        EXPECT_TRUE(page.darkAtMm(27, 32));
    }
}

INSTANTIATE_TEST_SUITE_P(BothWriters, DrawnPdf, ::testing::Values(Writer::cairo, Writer::own),
                         writerName);

}  // namespace
}  // namespace quillet
