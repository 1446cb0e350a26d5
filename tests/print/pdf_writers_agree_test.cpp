// The whole job printed through the device that writes the PDF itself and through the
// cairo device it replaced: the same pages, the same text read back, every word at the same
// place; the file validates and its fonts are embedded subsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pdf/cairo_device.h"
#include "pdf/file_sink.h"
#include "pdf/page_raster.h"  // tests/pdf
#include "pdf/pdf_device.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "support/command_output.h"
#include "support/fixed_clock.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::commandOutput;
using testing::TempFolder;
using testing::writeWholeFile;

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// Hebrew and Arabic letters: poppler splits cairo's right-to-left runs into a word a glyph,
// as cairo places each glyph on its own; their text is compared on the whole page instead.
bool rightToLeft(const std::string& word) {
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xD6 && byte <= 0xDB)
            return true;
    }
    return false;
}

// The words of every page and their boxes, right-to-left words left out.
std::vector<Word> words(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<Word> found;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        Word w{};
        std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                    &w.xMin, &w.yMin, &w.xMax, &w.yMax);
        const std::size_t start = html.find('>', at) + 1;
        w.text = html.substr(start, html.find('<', start) - start);
        if (!rightToLeft(w.text))
            found.push_back(w);
    }
    return found;
}

// Code with tabs and long lines, accented Latin, box drawing, Greek and Cyrillic from the
// fallback faces, right-to-left and CJK lines that are shaped, a character no font has.
std::string sampleText() {
    std::string text;
    for (int i = 0; i < 3; ++i) {
        text +=
            "#include <stdio.h>\n"
            "int main(void)\t{ return printf(\"%d\\n\", 42); }  /* caf\xC3\xA9 na\xC3\xAFve "
            "\xC3\x9C"
            "ber */\n"
            "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 box  \xCE\xB1\xCE\xB2\xCE\xB3 "
            "\xD0\xB4\xD0\xB0 \xEE\x80\x80 private\n"
            "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\n"
            "\xE5\x9C\x93 \xE5\x85\x83 \xE5\x86\x86 cjk\n";
        text += std::string(300, 'x') + " wrapped\n";
        for (int line = 0; line < 60; ++line)
            text += "    line " + std::to_string(line) + " of the body, some words to read\n";
        text += "\f";
    }
    return text;
}

// Two thousand distinct ideographs, forty a line: far more glyphs of the large CJK face
// than one embedded font of it holds. Then the same lines again, last first, so that
// glyphs of the first fonts follow those of the last; each of these ends in a combining
// accent, which has the line shaped.
std::vector<std::string> manyIdeographLines() {
    std::vector<std::string> lines;
    for (char32_t first = 0x4E00; first < 0x4E00 + 2000; first += 40) {
        std::string line;
        for (char32_t c = first; c < first + 40; ++c) {
            line += static_cast<char>(0xE0 | (c >> 12));
            line += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            line += static_cast<char>(0x80 | (c & 0x3F));
        }
        lines.push_back(line);
    }
    for (std::size_t i = lines.size(); i-- > 0;)
        lines.push_back(lines[i] + "x\xCC\x81");
    return lines;
}

// The font lines of pdffonts, each checked to be an embedded subset with a ToUnicode map.
int embeddedSubsetFonts(const std::string& pdf) {
    const std::string fonts = commandOutput("pdffonts '" + pdf + "'");
    int fontLines = 0;
    for (std::size_t at = fonts.find('\n', fonts.find("---")); at + 1 < fonts.size();
         at = fonts.find('\n', at + 1)) {
        const std::string line = fonts.substr(at + 1, fonts.find('\n', at + 1) - at - 1);
        if (line.empty())
            continue;
        SCOPED_TRACE(line);
        ++fontLines;
        EXPECT_EQ(line[6], '+');
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos);
    }
    return fontLines;
}

// The characters each font's ToUnicode map gives, one count a font: how many glyphs with
// text each embedded font draws.
std::vector<int> mappedGlyphsPerFont(const std::string& pdf, const std::string& scratch) {
    commandOutput("qpdf --qdf --object-streams=disable '" + pdf + "' '" + scratch + "'");
    const std::string plain = commandOutput("cat '" + scratch + "'");
    std::vector<int> counts;
    for (std::size_t at = plain.find("begincmap"); at != std::string::npos;
         at = plain.find("begincmap", at + 1)) {
        const std::size_t end = plain.find("endcmap", at);
        int count = 0;
        for (std::size_t block = plain.find(" beginbfchar", at); block < end;
             block = plain.find(" beginbfchar", block + 1))
            count += std::stoi(plain.substr(plain.rfind('\n', block) + 1));
        counts.push_back(count);
    }
    return counts;
}

class PdfWritersAgree : public ::testing::Test {
protected:
    // Prints the sample through device and returns the PDF's path.
    template <typename Device>
    std::string print(const std::string& name, bool twoUp) {
        const std::string pdf = folder.file(name);
        JobSnapshot job;
        job.layout.oneSided = twoUp ? 0 : 1;
        job.layout.lineNumbers = 1;
        job.layout.wrapLines = 1;
        job.layout.shadeTitle = 1;
        job.layout.bottomEnabled = 1;
        job.path = input;
        job.layout.titleSpec = "l{%f}, C{%d %t}, r{Page %p/%P}";
        job.layout.bottomSpec = "c{bottom %p}";
        job.font.attrs = makeOutlineFattrs("Courier");
        job.font.pointSize = 9 * 65536;
        // Cairo keeps no structure, whose text (control characters and right-to-left text
        // as the file has them) is not what either draws; tagged pages look as these.
        job.listing.taggedPdf = false;
        HCINFO form = makeForm("A4", 210, 297, 5, 5, 205, 292);
        form.flAttributes = HCAPS_CURRENT;
        EXPECT_TRUE(computePageGeometry(MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"},
                                        form, job.geometry)
                        .ok());
        Device device(form, fonts, [pdf] { return std::make_unique<FileSink>(pdf, true); });
        device.setTitle("sample.txt");
        const JobResult outcome = runPrintJob(job, device, FixedClock({2026, 12, 17, 1, 2, 3}), {});
        EXPECT_TRUE(outcome.ok()) << outcome.error();
        return pdf;
    }

    void SetUp() override { writeWholeFile(input, sampleText()); }

    TempFolder folder;
    std::string input = folder.file("sample.txt");
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
};

TEST_F(PdfWritersAgree, SameTextAtTheSamePlacesOnTheSamePages) {
    for (const bool twoUp : {false, true}) {
        SCOPED_TRACE(twoUp ? "two pages per sheet" : "one page per sheet");
        const std::string cairo = print<CairoDevice>("cairo.pdf", twoUp);
        const std::string own = print<PdfDevice>("own.pdf", twoUp);

        const std::string pages = commandOutput("pdfinfo '" + own + "' | grep Pages:");
        EXPECT_EQ(pages, commandOutput("pdfinfo '" + cairo + "' | grep Pages:"));
        EXPECT_NE(pages, "");
        const std::string text = commandOutput("pdftotext -layout '" + own + "' -");
        EXPECT_EQ(text, commandOutput("pdftotext -layout '" + cairo + "' -"));
        EXPECT_NE(text.find("na\xC3\xAFve"), std::string::npos);

        const std::vector<Word> expected = words(cairo);
        const std::vector<Word> drawn = words(own);
        ASSERT_EQ(drawn.size(), expected.size());
        ASSERT_GT(drawn.size(), 500u);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(drawn[i].text, expected[i].text);
            // Hundredths of a point: the two differ only in how they round numbers.
            EXPECT_NEAR(drawn[i].xMin, expected[i].xMin, 0.02);
            EXPECT_NEAR(drawn[i].xMax, expected[i].xMax, 0.02);
            EXPECT_NEAR(drawn[i].yMax, expected[i].yMax, 0.02);
        }
    }
}

TEST_F(PdfWritersAgree, OwnPdfValidatesWithEmbeddedSubsetFonts) {
    const std::string own = print<PdfDevice>("own.pdf", false);
    EXPECT_NE(commandOutput("qpdf --check '" + own + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    // The body face, the title's bold face, fallback faces.
    EXPECT_GE(embeddedSubsetFonts(own), 3);
}

// Dark pixels of one page that have no dark pixel at or next to their place on the other:
// ink added or missing, not moved by a pixel where the two round a position differently.
long strayPixels(const PageRaster& one, const PageRaster& other) {
    long stray = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.grey(x, y) >= 128)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = other.grey(x + dx, y + dy) < 128;
            stray += near ? 0 : 1;
        }
    }
    return stray;
}

long darkPixels(const PageRaster& page) {
    return page.darkCount(0, 0, page.width(), page.height());
}

// Every glyph of a large subset is drawn as cairo, which cuts its own subsets, draws it:
// the same ink on the pages, give or take a pixel of rounding.
TEST_F(PdfWritersAgree, ManyGlyphsOfALargeFaceLookAsCairoDrawsThem) {
    const std::vector<std::string> lines = manyIdeographLines();
    std::string file;
    for (const std::string& line : lines)
        file += line + '\n';
    writeWholeFile(input, file);
    const std::string cairo = print<CairoDevice>("cairo.pdf", false);
    const std::string own = print<PdfDevice>("own.pdf", false);
    EXPECT_GE(embeddedSubsetFonts(own), 2);
    // The face's glyphs are spread over fonts of at most 128 glyphs each, every glyph in
    // one of them, however often it is drawn.
    const std::vector<int> counts = mappedGlyphsPerFont(own, folder.file("plain.pdf"));
    int mapped = 0;
    for (const int count : counts) {
        EXPECT_LE(count, 128);
        mapped += count;
    }
    EXPECT_GE(mapped, 2000);
    EXPECT_LT(mapped, 2000 + 100);  // the title's, the numbers' and the accent's glyphs
    // Every line reads back whole (cairo's own text is no reference here: it gives some
    // ideographs the radical that shares their glyph).
    const std::string text = commandOutput("pdftotext '" + own + "' - | tr -d ' '");
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line + '\n'), std::string::npos) << line;

    const std::string pages = commandOutput("pdfinfo '" + own + "' | grep Pages:");
    ASSERT_EQ(pages, commandOutput("pdfinfo '" + cairo + "' | grep Pages:"));
    const int count = std::stoi(pages.substr(pages.find(':') + 1));
    ASSERT_GE(count, 1);
    for (int page = 1; page <= count; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const PageRaster expected(cairo, folder.file("cairo"), 100, page);
        const PageRaster drawn(own, folder.file("own"), 100, page);
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawn.width(), expected.width());
        ASSERT_EQ(drawn.height(), expected.height());
        const long dark = darkPixels(expected);
        const long differing = strayPixels(drawn, expected) + strayPixels(expected, drawn);
        EXPECT_GT(dark, 20000);
        EXPECT_LT(differing, dark / 1000) << differing << " of " << dark;
    }
}

}  // namespace
}  // namespace quillet
