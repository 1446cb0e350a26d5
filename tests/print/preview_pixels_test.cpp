// What the preview shows is what prints: each sheet drawn alone into an image equals the
// PDF page the whole job writes, rendered by poppler at the same resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "pdf/cairo_device.h"
#include "pdf/cairo_image_device.h"
#include "pdf/file_sink.h"
#include "pdf/page_raster.h"  // tests/pdf
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "print/sheet_book.h"
#include "support/fixed_clock.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;

constexpr int kDpi = 127;  // 5 pixels per millimetre
constexpr double kPixelsPerMm = kDpi / 25.4;

HCINFO a4Form() {
    HCINFO form = makeForm("A4", 210, 297, 5, 5, 205, 292);
    form.flAttributes = HCAPS_CURRENT;
    return form;
}

int greyOf(const PageImage& image, int x, int y) {
    const uint32_t p = image.pixel(x, y);
    return static_cast<int>((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) /
                            100);
}

// The pictures in blocks of one square millimetre, each the mean grey of its pixels: blocks
// whose means differ by more than 48 grey levels, per thousand blocks that hold ink in
// either. Near 0 for the same drawing, whatever the renderers' edge smoothing; hundreds for
// another page, or the same one shifted by a line.
int mismatchPerMille(const PageImage& image, const PageRaster& raster) {
    constexpr int kBlock = 5;
    long inked = 0, differing = 0;
    for (int by = 0; by + kBlock <= std::min(image.height, raster.height()); by += kBlock) {
        for (int bx = 0; bx + kBlock <= std::min(image.width, raster.width()); bx += kBlock) {
            int sumImage = 0, sumRaster = 0;
            for (int y = by; y < by + kBlock; ++y) {
                for (int x = bx; x < bx + kBlock; ++x) {
                    sumImage += greyOf(image, x, y);
                    sumRaster += raster.grey(x, y);
                }
            }
            constexpr int kWhite = 255 * kBlock * kBlock;
            if (sumImage == kWhite && sumRaster == kWhite)
                continue;
            ++inked;
            differing += std::abs(sumImage - sumRaster) > 48 * kBlock * kBlock ? 1 : 0;
        }
    }
    return inked == 0 ? 1000 : static_cast<int>(differing * 1000 / inked);
}

std::string sourceText() {
    std::string text;
    for (int i = 1; i <= 260; ++i) {
        text += "Line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog";
        if (i % 9 == 0)
            text += " and keeps running well past the right edge of the text column, wrapping";
        text += "\n";
    }
    return text;
}

struct Layout {
    const char* name;
    bool oneSided;
    const char* margins;  // the same for all four edges
};

TEST(PreviewPixels, SheetsDrawnAloneMatchThePrintedPdf) {
    TempFolder folder;
    const std::string source = folder.file("source.txt");
    std::ofstream(source) << sourceText();
    const auto fonts = std::make_shared<FontLibrary>();
    for (const Layout layout : {Layout{"one page per sheet", true, "1.50"},
                                Layout{"two pages per sheet", false, "1.00"}}) {
        SCOPED_TRACE(layout.name);
        JobSnapshot job;
        job.layout.oneSided = layout.oneSided;
        job.layout.lineNumbers = 1;
        job.layout.wrapLines = 1;
        job.layout.shadeTitle = 1;
        job.layout.bottomEnabled = 1;
        job.path = source;
        job.layout.titleSpec = "l{%f}, C{%d}, r{Page %p/%P}";
        job.layout.bottomSpec = "c{%p}";
        job.font.attrs = makeOutlineFattrs("Courier");
        job.font.pointSize = 9 * 65536;
        const std::string m = layout.margins;
        ASSERT_TRUE(computePageGeometry(MarginTexts{m, m, m, m}, a4Form(), job.geometry).ok());
        const FixedClock clock{DateTime{2026, 12, 17, 0, 30, 0}};

        const std::string pdf = folder.file(std::string(layout.oneSided ? "one" : "two") + ".pdf");
        CairoDevice printer(a4Form(), fonts,
                            [&] { return std::make_unique<FileSink>(pdf, false); });
        JobSnapshot printed = job;
        const JobResult outcome = runPrintJob(printed, printer, clock, {});
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        ASSERT_GE(outcome->sheetCount, 3);

        auto opened = SheetBook::open(job);
        ASSERT_TRUE(opened.ok()) << opened.error();
        const auto& book = *opened;
        CairoImageDevice preview(a4Form(), fonts);
        preview.setResolution(kPixelsPerMm);
        ASSERT_TRUE(book->layOut(preview, nullptr).ok());
        ASSERT_EQ(book->sheetsKnown(), outcome->sheetCount);

        std::vector<PageImage> sheets;
        for (int32_t sheet = 0; sheet < book->sheetsKnown(); ++sheet) {
            ASSERT_TRUE(book->drawSheet(sheet, preview, clock).ok());
            ASSERT_EQ(preview.pages().size(), 1u);
            sheets.push_back(preview.pages()[0]);
        }
        for (int32_t sheet = 0; sheet < book->sheetsKnown(); ++sheet) {
            SCOPED_TRACE("sheet " + std::to_string(sheet + 1));
            const PageRaster page(pdf, folder.file("raster"), kDpi, sheet + 1);
            ASSERT_FALSE(page.empty());
            EXPECT_NEAR(sheets[sheet].width, page.width(), 1);
            EXPECT_NEAR(sheets[sheet].height, page.height(), 1);
            EXPECT_LE(mismatchPerMille(sheets[sheet], page), 5);
            // The measure tells pages apart: the next sheet's picture is far from this page.
            const PageImage& other = sheets[(sheet + 1) % sheets.size()];
            EXPECT_GE(mismatchPerMille(other, page), 50);
        }
    }
}

}  // namespace
}  // namespace quillet
