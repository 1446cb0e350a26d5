/*
 * These tests hold two PDF-writing devices to the same behaviour by running each fixture test once
 * per writer. A device gets a function that makes its sink and is expected to call it only when
 * something is drawn; endDocument() then finishes the sink and abortDocument() cancels it. Tests
 * of that life cycle use a sink in memory whose log can be read afterwards. Tests of the content
 * write a real file, end the document first, and then read it back with the poppler tools. The
 * last test drives PdfDevice alone, for links in tagged PDF.
 */
#include "pdf/cairo_device.h"
#include "pdf/pdf_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "device/text_codec.h"
#include "pdf/file_sink.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::commandOutput;

using testing::TempFolder;

// A sink that keeps its bytes in memory, or fails once a byte budget is used up.
class MemorySink : public ByteSink {
public:
    // Kept outside the sink because the device owns the sink and may destroy it, while the tests
    // read these values afterwards.
    struct Log {
        std::string bytes;
        int opened = 0;
        bool finished = false;
        bool cancelled = false;
    };
    // Counting in the constructor makes "opened" tell how often the device asked for a sink, even
    // if nothing was written to it.
    MemorySink(Log& log, std::size_t budget) : log_(log), budget_(budget) { ++log_.opened; }
    bool write(const unsigned char* data, std::size_t size) override {
        // A write that would cross the budget is refused whole. With a budget of 2000 and 1990
        // bytes held, 10 more fit but 20 do not. The error stays set from then on, even if a
        // smaller write succeeds later.
        if (log_.bytes.size() + size > budget_) {
            error_ = "disk full";
            return false;
        }
        log_.bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    Expected<SpoolReceipt> finish() override {
        // Set before the error is looked at, so the log shows that finish() was called even when
        // it fails.
        log_.finished = true;
        if (!error_.empty())
            return Failure{error_};
        // The job number is an arbitrary mark that a test looks for in the device's result, to
        // show that the sink's receipt is passed through.
        return SpoolReceipt{42, {}, {}};
    }
    void cancel() override { log_.cancelled = true; }
    std::string error() const override { return error_; }

private:
    Log& log_;
    std::size_t budget_;
    std::string error_;
};

HCINFO a4Form() {
    // Sizes are in millimetres: the sheet is 210 by 297, and the printable area runs from 5 to 205
    // across and from 10 to 290 up. That is 200 by 280 mm, or 20000 by 28000 page units.
    return makeForm("A4", 210, 297, 5, 10, 205, 290);
}

// Both PDF devices keep the same promises: the one that writes the PDF itself and the cairo
// one it is measured against.
enum class Writer { cairo, own };

// Gives the two runs of each test readable names in place of the numbers the test framework would
// use. The framework accepts only letters, digits and underscores here.
std::string writerName(const ::testing::TestParamInfo<Writer>& info) {
    return info.param == Writer::cairo ? "Cairo" : "Own";
}

class PdfDevices : public ::testing::TestWithParam<Writer> {
protected:
    // The sink is handed over as a function and not as an object, so the device decides when it is
    // opened. The tests see only the common MeasuringDevice interface.
    std::unique_ptr<MeasuringDevice> makeDevice(std::function<std::unique_ptr<ByteSink>()> sink) {
        if (GetParam() == Writer::cairo)
            return std::make_unique<CairoDevice>(a4Form(), fonts, std::move(sink));
        return std::make_unique<PdfDevice>(a4Form(), fonts, std::move(sink));
    }
    std::unique_ptr<MeasuringDevice> memoryDevice(std::size_t budget = std::string::npos) {
        // Every sink made here reports to the fixture's one log, so the count of opened sinks adds
        // up over several devices in a test. The default budget is the largest size there is and
        // is never reached.
        return makeDevice([this, budget] { return std::make_unique<MemorySink>(log, budget); });
    }
    // Defines the face under the number 1 and then selects that number, with equal width and
    // height for the characters. Bottom alignment makes the y given for a string its lower edge,
    // which the position test relies on.
    void setBodyFont(PresentationSpace& ps, const char* face, int32_t points) {
        ps.createLogFont(1, makeOutlineFattrs(face));
        ps.setCharSet(1);
        ps.setCharBox({charBoxForPoints(points), charBoxForPoints(points)});
        ps.setTextAlignment(TA_LEFT, TA_BOTTOM);
    }

    // Shared by all devices a test makes.
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    MemorySink::Log log;
};

TEST_P(PdfDevices, PageSizeIsThePrintableExtent) {
    EXPECT_EQ(memoryDevice()->queryPageSize(), (SIZEL{20000, 28000}));
}

TEST_P(PdfDevices, DocumentAbortedBeforeDrawingNeverOpensTheSink) {
    auto device = memoryDevice();
    device->startDocument("AutoSize");
    setBodyFont(*device, "Courier", 10);
    // Measuring needs the fonts but no output, so it must not cause the sink to be made. A run
    // that only tries out sizes would otherwise leave an empty file or replace a good one.
    device->queryTextBox(U"measured only");
    device->abortDocument();
    EXPECT_EQ(log.opened, 0);
    {
        // Destroyed with its document still open, without an end or an abort, which must not open
        // a sink either.
        auto unfinished = memoryDevice();
        unfinished->startDocument("Quillet/2");
    }
    EXPECT_EQ(log.opened, 0);
}

TEST_P(PdfDevices, DocumentAbortedAfterDrawingCancelsTheSink) {
    auto device = memoryDevice();
    device->startDocument("Quillet/2");
    setBodyFont(*device, "Courier", 10);
    device->charStringAt({0, 0}, U"drawn");
    device->abortDocument();
    // The drawn string opened the sink once, so the abort has something to cancel. Finishing it
    // instead would put half a document in place.
    EXPECT_EQ(log.opened, 1);
    EXPECT_TRUE(log.cancelled);
    EXPECT_FALSE(log.finished);
}

TEST_P(PdfDevices, EndDocumentReturnsTheSinkResult) {
    auto device = memoryDevice();
    device->startDocument("Quillet/2");
    setBodyFont(*device, "Courier", 10);
    device->charStringAt({0, 0}, U"text");
    const Expected<SpoolReceipt> result = device->endDocument();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->jobId, 42);
    EXPECT_TRUE(log.finished);
    EXPECT_EQ(log.bytes.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(device->outputStatus().ok());
}

TEST_P(PdfDevices, SinkWriteFailureSurfacesInFailureAndEndDocument) {
    // Small enough to run out in the middle of the document. A device may hold bytes back for a
    // while, so the number of writes that succeed first is not fixed.
    auto device = memoryDevice(2000);
    device->startDocument("Quillet/2");
    setBodyFont(*device, "Courier", 10);
    // Stops at the first reported failure, and the 50 pages only keep the loop from running
    // forever if none comes. Within a page the highest line is at 59 * 400 = 23600, below the
    // printable height of 28000.
    for (int page = 0; page < 50 && device->outputStatus().ok(); ++page) {
        for (int line = 0; line < 60; ++line)
            device->charStringAt({0, line * 400}, U"filler text");
        device->newFrame();
    }
    EXPECT_FALSE(device->outputStatus().ok());
    EXPECT_EQ(device->outputStatus().error(), "disk full");
    const Expected<SpoolReceipt> result = device->endDocument();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "disk full");
    // After a failed write the document cannot be completed, so endDocument() has to cancel the
    // sink and return the first error instead of calling finish().
    EXPECT_TRUE(log.cancelled);
    EXPECT_FALSE(log.finished);
}

// Courier's clone advances every character by 0.6 em, a fact of the font, not of our code.
TEST_P(PdfDevices, CourierAdvancesSixTenthsOfAnEm) {
    // Despite the variable's name, this is whichever writer the current run is testing.
    auto cairo = memoryDevice();
    const std::u32string text = U"    1 int main(void) { WWW iii \u00e9\u00df";
    for (const int32_t points : {7, 10, 13}) {
        setBodyFont(*cairo, "Courier", points);
        // The character box is a fixed-point number with 16 fraction bits, so dividing by 65536
        // gives page units. At 10 points an em is about 352.8 units and each advance about 211.7.
        const double em = charBoxForPoints(points) / 65536.0;
        std::vector<double> advances;
        cairo->charAdvances(text, advances);
        ASSERT_EQ(advances.size(), text.size());
        for (std::size_t i = 0; i < advances.size(); ++i)
            EXPECT_NEAR(advances[i], 0.6 * em, 1e-6) << points << " pt, character " << i;
        const TextBox box = cairo->queryTextBox(text);
        // The text box holds whole units and drops the fraction, so the sum is cut in the same
        // way. Rounding each advance first would drift away from it over a long line.
        EXPECT_EQ(box[TXTBOX_CONCAT].x, static_cast<int32_t>(text.size() * 0.6 * em)) << points;
    }
}

// ---- a real PDF read back with poppler's tools ---------------------------------------------

// The first word's left edge and its bottom, in points from the page's top-left corner.
std::pair<double, double> firstWordCorner(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox -f 1 -l 1 " + pdf + " -");
    const std::size_t at = html.find("<word ");
    if (at == std::string::npos)
        return {-1, -1};
    // The numbers are taken from the tag found above. Poppler counts y downwards from the top of
    // the page, so the larger y is the word's bottom. Without any word the result is (-1, -1),
    // which lies on no page.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                &xMin, &yMin, &xMax, &yMax);
    return {xMin, yMax};
}

// Page units are hundredths of a millimetre.
constexpr double kPointsPerPageUnit = 72.0 / 2540.0;

struct PdfWord {
    std::string text;
    double width;  // points
};

// Every word of the first page with the width the PDF gives it.
std::vector<PdfWord> pdfWords(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox -f 1 -l 1 " + pdf + " -");
    std::vector<PdfWord> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                    &xMin, &yMin, &xMax, &yMax);
        // The word stands between the end of its tag and the next "<". Entities are not decoded,
        // so words compared with the result should contain no "&", "<" or ">".
        const std::size_t start = html.find('>', at) + 1;
        words.push_back({html.substr(start, html.find('<', start) - start), xMax - xMin});
    }
    return words;
}

// The advances the device measures with are the widths the PDF it writes reports for the
// same words, read back by poppler from the embedded fonts.
TEST_P(PdfDevices, MeasuresTheWidthsThePdfReports) {
    TempFolder folder;
    const std::string path = folder.file("widths.pdf");
    // The lambda holds the path by reference and runs only when something is drawn, so the path
    // must outlive the device.
    auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, false); });
    auto& device = *devicePtr;
    device.startDocument("Quillet/2");
    struct Line {
        const char* face;
        int32_t points;
        std::u32string words[3];
    };
    const Line lines[] = {
        {"Courier", 10, {U"int", U"main(void)", U"WWWiii"}},
        {"Helvetica Bold", 13, {U"Wide", U"WWW", U"iii"}},
        {"Helvetica", 7, {U"narrow", U"Wavy", U"lilt"}},
        {"DejaVu Sans", 12, {U"Quartz", U"\u00e9t\u00e9", U"Stra\u00dfe"}},
    };
    // Keyed by the word alone, so the twelve words must all differ: a repeated one would overwrite
    // its entry and make the counts disagree.
    std::map<std::string, std::pair<std::string, double>> expected;  // word: face, width
    int32_t y = 26000;
    for (const Line& line : lines) {
        setBodyFont(device, line.face, line.points);
        int32_t x = 0;
        for (const std::u32string& word : line.words) {
            std::vector<double> advances;
            device.charAdvances(word, advances);
            double width = 0;
            for (const double a : advances)
                width += a;
            device.charStringAt({x, y}, word);
            // Page units become points here. "int" in Courier at 10 points is 3 * 0.6 em, about
            // 635 units, and 635 * 72 / 2540 gives 18 points.
            expected[encodeUtf8(word)] = {line.face, width * kPointsPerPageUnit};
            // The gap of 2000 units is 20 mm, far too wide for the reader to join two words into
            // one.
            x += static_cast<int32_t>(width) + 2000;  // words well apart
        }
        y -= 2000;
    }
    ASSERT_TRUE(device.endDocument().ok());

    const std::vector<PdfWord> words = pdfWords(path);
    // Equal counts show that the reader neither joined nor split a word, so each comparison below
    // is of one drawn word with itself.
    ASSERT_EQ(words.size(), expected.size());
    for (const PdfWord& word : words) {
        const auto drawn = expected.find(word.text);
        ASSERT_NE(drawn, expected.end()) << word.text;
        EXPECT_NEAR(word.width, drawn->second.second, 0.05)
            << drawn->second.first << " " << word.text;
    }
}

TEST_P(PdfDevices, ThePdfNamesItsFileItsCreatorAndItsDate) {
    struct Case {
        std::string title;  // empty: none set
        std::string shownTitle;
    };
    // Without a title of its own, the document shows the name given to startDocument().
    const Case cases[] = {{"notes.txt", "notes.txt"}, {"", "Quillet/2"}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("out.pdf");
        auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, false); });
        auto& device = *devicePtr;
        if (!c.title.empty())
            device.setTitle(c.title);
        device.startDocument("Quillet/2");
        setBodyFont(device, "Courier", 12);
        device.charStringAt({0, 0}, U"text");
        ASSERT_TRUE(device.endDocument().ok());
        const std::string info = commandOutput("pdfinfo " + path);
        EXPECT_THAT(info, ::testing::HasSubstr("Title:           " + c.shownTitle + "\n"));
        EXPECT_THAT(info, ::testing::HasSubstr("Creator:         Quillet/2 " QUILLET_TEST_VERSION));
        // Only the form is checked, a weekday and a month, since the time itself changes from run
        // to run.
        EXPECT_THAT(info, ::testing::ContainsRegex("CreationDate: +[A-Z][a-z]{2} [A-Z][a-z]{2} "));
    }
    EXPECT_STREQ(kPdfCreator, "Quillet/2 " QUILLET_TEST_VERSION);
}

TEST_P(PdfDevices, WritesAPdfWhoseTextReadsBackOnTheRightPages) {
    TempFolder folder;
    const std::string path = folder.file("out.pdf");
    auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, false); });
    auto& device = *devicePtr;
    device.startDocument("Quillet/2");
    setBodyFont(device, "Courier", 12);
    const std::u32string pages[] = {U"Alpha first", U"Bravo second \u00e9t\u00e9",
                                    U"Charlie third \u2603"};
    // newFrame() stands between pages and not after each, so two calls give three pages.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0)
            device.newFrame();
        device.charStringAt({0, 0}, pages[i]);
    }
    const Expected<SpoolReceipt> result = device.endDocument();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->outputPath, path);

    const std::string info = commandOutput("pdfinfo " + path);
    EXPECT_THAT(info, ::testing::HasSubstr("Pages:           3"));
    // 210 mm * 72 / 25.4 is 595.276 points and 297 mm is 841.89, so the page has the size of the
    // whole sheet and not of the printable area.
    EXPECT_THAT(info, ::testing::HasSubstr("595.276 x 841.89 pts"));
    EXPECT_THAT(commandOutput("pdftotext -f 1 -l 1 " + path + " -"),
                ::testing::HasSubstr("Alpha first"));
    EXPECT_THAT(commandOutput("pdftotext -f 2 -l 2 " + path + " -"),
                ::testing::HasSubstr("Bravo second \u00e9t\u00e9"));
    const std::string third = commandOutput("pdftotext -f 3 -l 3 " + path + " -");
    EXPECT_THAT(third, ::testing::HasSubstr("Charlie third"));
    EXPECT_THAT(third, ::testing::HasSubstr("\u2603"));
    // The text of page one must not appear again on page three, as it would if a page were not
    // started empty.
    EXPECT_THAT(third, ::testing::Not(::testing::HasSubstr("Alpha")));

    // (0, 0) with bottom alignment is the printable area's lower-left corner: 5 mm from the
    // left edge and 10 mm above the bottom edge of the form.
    const auto [x, bottom] = firstWordCorner(path);
    const double pointsPerMm = 72.0 / 25.4;
    EXPECT_NEAR(x, 5 * pointsPerMm, 0.5);
    // The reader measures from the top, so 10 mm above the lower edge is 297 - 10 = 287 mm down,
    // about 813.5 points. The left edge is at about 14.2 points.
    EXPECT_NEAR(bottom, (297 - 10) * pointsPerMm, 1.5);
}

// Dark pixels of one page rendered in grey at 50 dpi.
std::size_t inkPixels(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    const std::string pgm = commandOutput("pdftoppm -gray -r 50 -f " + p + " -l " + p + " " + pdf);
    // Header: "P5\n<width> <height>\n255\n", then one byte per pixel.
    std::size_t at = 0;
    // Steps over the three line ends of the header, which leaves "at" on the last of them with the
    // pixels right behind. If one is missing, as when the tool failed, the result is no ink at
    // all.
    for (int fields = 0; fields < 3 && at != std::string::npos; ++fields)
        at = pgm.find('\n', at + 1);
    if (at == std::string::npos)
        return 0;
    std::size_t dark = 0;
    for (std::size_t i = at + 1; i < pgm.size(); ++i)
        dark += static_cast<unsigned char>(pgm[i]) < 128 ? 1 : 0;
    return dark;
}

// Pixels of a page rendered in colour at 50 dpi: reddish ones and near-black ones.
struct ColourInk {
    std::size_t red = 0, black = 0;
};

ColourInk colourInk(const std::string& pdf) {
    const std::string ppm = commandOutput("pdftoppm -r 50 -f 1 -l 1 " + pdf);
    std::size_t at = 0;
    for (int fields = 0; fields < 3 && at != std::string::npos; ++fields)
        at = ppm.find('\n', at + 1);
    ColourInk ink;
    if (at == std::string::npos)
        return ink;
    // Three bytes for each pixel; the condition leaves out an incomplete pixel at the end and so
    // never reads past the data.
    for (std::size_t i = at + 1; i + 2 < ppm.size(); i += 3) {
        const int r = static_cast<unsigned char>(ppm[i]),
                  g = static_cast<unsigned char>(ppm[i + 1]),
                  b = static_cast<unsigned char>(ppm[i + 2]);
        // The tested colour 0xA0301C has red 160, green 48 and blue 28, so red leads by 112 and
        // 132 and counts. It is too bright for the black test, which wants all three below 80, so
        // no pixel counts as both.
        ink.red += r - g > 60 && r - b > 60 ? 1 : 0;
        ink.black += r < 80 && g < 80 && b < 80 ? 1 : 0;
    }
    return ink;
}

// Highlighted text: glyphs, missing-glyph boxes and underlines take the text colour; lines
// and areas stay black; and a line that must be shaped is drawn whole.
TEST_P(PdfDevices, TextColourReachesGlyphsBoxesAndUnderlinesOnly) {
    TempFolder folder;
    const std::string path = folder.file("colour.pdf");
    auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, true); });
    auto& device = *devicePtr;
    EXPECT_TRUE(device.drawsRunsApart(U"int x = 1;"));
    // Arabic letters join and run from right to left, so a line holding them cannot be cut into
    // separately drawn pieces.
    EXPECT_FALSE(device.drawsRunsApart(U"x = \u0633\u0644\u0627\u0645;"));
    // The same device makes both documents in the same file, which is why the sink may overwrite.
    // Font, size and colour are set anew each time after startDocument().
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "coloured" : "black");
        device.startDocument("Quillet/2");
        FATTRS underlined = makeOutlineFattrs("Courier");
        underlined.fsSelection |= FATTR_SEL_UNDERSCORE;
        device.createLogFont(1, underlined);
        device.setCharSet(1);
        device.setCharBox({charBoxForPoints(24), charBoxForPoints(24)});
        device.setTextColor(coloured ? 0xA0301C : 0x000000);
        // The two private-use characters stand for glyphs no font has and are drawn as boxes.
        // Letters, boxes and underline are all drawn while the colour is set.
        device.charStringAt({1000, 20000}, U"MMMM\uE000\uE000");
        const POINTL frame[] = {{1000, 10000}, {15000, 10000}, {15000, 15000}, {1000, 15000}};
        // Drawn before the colour goes back to black, so a device that used the text colour for
        // lines would lose the black of the frame. The four points are not closed and give three
        // sides.
        device.polyLine(frame);
        device.setTextColor(0x000000);
        device.charStringAt({1000, 5000}, U"MMMM");
        const Expected<SpoolReceipt> result = device.endDocument();
        ASSERT_TRUE(result.ok()) << result.error();
        const ColourInk ink = colourInk(path);
        if (coloured) {
            EXPECT_GT(ink.red, 100u);
        } else {
            // Exactly none: black text and its grey edges have equal parts of all three colours
            // and never count as red.
            EXPECT_EQ(ink.red, 0u);
        }
        EXPECT_GT(ink.black, 100u) << "the frame and the last text stay black";
    }
}

TEST_P(PdfDevices, CharactersNoFontHasAreVisibleBoxesAndReported) {
    TempFolder folder;
    const std::string path = folder.file("out.pdf");
    auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, true); });
    auto& device = *devicePtr;
    // The two lines match except that the second has characters without a glyph where the first
    // has blanks, and one more at its end. Any clear difference in ink comes from the boxes.
    const std::u32string lines[] = {U"ab  cd", U"ab\uE000\U0010FFFDcd\uE000"};
    for (const char* face : {"Courier", "Helvetica"}) {
        SCOPED_TRACE(face);
        device.startDocument("Quillet/2");
        setBodyFont(device, face, 24);
        for (std::size_t i = 0; i < 2; ++i) {
            if (i > 0)
                device.newFrame();
            device.charStringAt({1000, 1000}, lines[i]);
        }
        const Expected<SpoolReceipt> result = device.endDocument();
        ASSERT_TRUE(result.ok()) << result.error();
        // U+E000 is drawn twice on the page but reported once.
        EXPECT_EQ(result->missingGlyphs, (std::vector<char32_t>{U'\uE000', U'\U0010FFFD'}));
        // Three boxes: clearly more ink than two blanks in their place.
        EXPECT_GT(inkPixels(path, 2), inkPixels(path, 1) + 30);
    }
    // Each document reports only what it drew.
    device.startDocument("Quillet/2");
    // The same device again, without any missing character: the list from the documents before
    // must have been cleared.
    setBodyFont(device, "Courier", 24);
    device.charStringAt({1000, 1000}, U"plain");
    const Expected<SpoolReceipt> plain = device.endDocument();
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->missingGlyphs, std::vector<char32_t>{});
}

struct ScriptLine {
    const char* name;
    std::u32string text;
    // What the PDF's text reads as, where it is not simply the line: the words of each run
    // in their own order (a reader puts the runs of a mixed line in an order of its own, and
    // breaks a line at the pictures cairo draws for colour emoji).
    std::vector<std::u32string> words = {};
};

// The page's text with the reader's directional embedding marks and the trailing line ends
// taken out.
std::string readBack(const std::string& pdf, std::size_t page) {
    const std::string p = std::to_string(page);
    std::string text = commandOutput("pdftotext -f " + p + " -l " + p + " " + pdf + " -");
    for (const std::string mark : {"\u202B", "\u202A", "\u202C"}) {
        // Each search starts from the beginning after an erasure and ends when the mark is no
        // longer found. The whole mark is removed, which is several bytes in UTF-8.
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, mark.size());
    }
    // pdftotext ends a page with a form feed, often after line ends, so both are removed from the
    // back until other text appears.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// Each line on a page of its own, read back: the PDF holds the characters in the order
// they were written, whatever order the glyphs are drawn in.
TEST_P(PdfDevices, ShapedLinesReadBackInLogicalOrder) {
    // The lines cover joining letters, both directions, reordered vowel signs, composed syllables
    // and joined emoji. The accents written as separate characters must come back separate,
    // because the comparison is made byte by byte.
    const ScriptLine lines[] = {
        {"Arabic", U"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645"},
        {"Hebrew", U"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
        {"Mixed",
         U"abc \u05E9\u05DC\u05D5\u05DD 123 \u0645\u0631\u062D\u0628\u0627 x",
         {U"abc", U"\u05E9\u05DC\u05D5\u05DD", U"123", U"\u0645\u0631\u062D\u0628\u0627", U"x"}},
        {"Devanagari", U"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F"},
        {"Thai", U"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22"},
        {"Hangul", U"\uD55C\uAD6D\uC5B4 \u1112\u1161\u11AB"},
        {"Combining", U"caf\u0065\u0301 na\u0069\u0308ve"},
        {"Emoji",
         U"ok \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 end",
         {U"ok \U0001F44D\U0001F3FD", U"\U0001F468\u200D\U0001F469\u200D\U0001F467", U"end"}},
        {"Cjk", U"\u5713 \u5143 \u5186"},
        // Emoji outside the ranges that need shaping, drawn one by one: their pictures
        // still carry their text.
        {"LoneEmoji",
         U"ok \u231A \u2B50 \u26A1 end",
         {U"ok", U"\u231A", U"\u2B50", U"\u26A1", U"end"}},
    };
    TempFolder folder;
    const std::string path = folder.file("scripts.pdf");
    auto devicePtr = makeDevice([&] { return std::make_unique<FileSink>(path, false); });
    auto& device = *devicePtr;
    device.startDocument("Quillet/2");
    setBodyFont(device, "Courier", 14);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0)
            device.newFrame();
        device.charStringAt({1000, 20000}, lines[i].text);
    }
    const Expected<SpoolReceipt> result = device.endDocument();
    ASSERT_TRUE(result.ok()) << result.error();
    // Every character needs a glyph, so the fonts on the machine must cover all these scripts. A
    // box in place of a letter would make the comparison below worthless.
    EXPECT_EQ(result->missingGlyphs, std::vector<char32_t>{});
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].name);
        // Line i was drawn on page i + 1, as the tool counts pages from 1.
        const std::string text = readBack(path, i + 1);
        if (lines[i].words.empty()) {
            EXPECT_EQ(text, encodeUtf8(lines[i].text));
            continue;
        }
        for (const std::u32string& word : lines[i].words)
            EXPECT_THAT(text, ::testing::HasSubstr(encodeUtf8(word)));
    }
}

TEST_P(PdfDevices, AbortedFileDocumentLeavesNoFile) {
    TempFolder folder;
    auto devicePtr =
        makeDevice([&] { return std::make_unique<FileSink>(folder.file("out.pdf"), false); });
    auto& device = *devicePtr;
    device.startDocument("Quillet/2");
    setBodyFont(device, "Courier", 12);
    device.charStringAt({0, 0}, U"never kept");
    // Completes a page before the abort, so the document is well under way when it is dropped. No
    // target and no hidden partial file may remain.
    device.newFrame();
    device.abortDocument();
    EXPECT_EQ(folder.entryCount(), 0u);
}

TEST_P(PdfDevices, SinkThatCannotOpenIsAFailure) {
    TempFolder folder;
    auto devicePtr = makeDevice(
        [&] { return std::make_unique<FileSink>(folder.file("missing/out.pdf"), false); });
    auto& device = *devicePtr;
    device.startDocument("Quillet/2");
    setBodyFont(device, "Courier", 12);
    // The sink is made at this first drawing call, so the missing folder comes to light here.
    // Drawing returns nothing, and the failure has to be read from outputStatus().
    device.charStringAt({0, 0}, U"lost");
    EXPECT_FALSE(device.outputStatus().ok());
    EXPECT_NE(device.outputStatus().error(), "");
    EXPECT_FALSE(device.endDocument().ok());
}

// Without this the tests of the fixture would not run at all. It gives each of them one run per
// writer.
INSTANTIATE_TEST_SUITE_P(BothWriters, PdfDevices, ::testing::Values(Writer::cairo, Writer::own),
                         writerName);

// A link added amid a file's line, not in an index entry, is still in the structure: a Link
// element of its own holding the annotation, while the line keeps the text drawn after it.
TEST(TaggedPdfLinks, ALinkAmidALineIsALinkOfItsOwnAndTheLineKeepsItsText) {
    TempFolder folder;
    const std::string path = folder.file("link.pdf");
    // Made directly and not through the fixture, since beginFile(), markLineText() and
    // addPageLink() are called on PdfDevice itself.
    PdfDevice device(a4Form(), std::make_shared<FontLibrary>(),
                     [&] { return std::make_unique<FileSink>(path, false); });
    device.startDocument("link");
    device.beginFile(U"notes.txt", "en");
    device.createLogFont(1, makeOutlineFattrs("Courier"));
    device.setCharSet(1);
    device.setCharBox({charBoxForPoints(12), charBoxForPoints(12)});
    device.setTextAlignment(TA_LEFT, TA_BOTTOM);
    // The text after the link opens a sequence of its own (its blank stands for a tab).
    const TextStand tab{8, 1, U"\t"};
    device.beginSourceLine();
    // The span refers to the local variable above and does not hold a copy, so that variable has
    // to live on while the line is drawn.
    device.markLineText({0, std::span(&tab, 1)});
    device.charStringAt({0, 1000}, U"before");
    // Comes between two strings of one source line, the case in question: the line's element must
    // continue after the link instead of ending at it.
    device.addPageLink({0, 900, 3000, 1500}, 0);
    device.charStringAt({3000, 1000}, U" a b");
    device.beginSourceLine();
    device.markLineText({});
    device.charStringAt({0, 500}, U"next");
    const Expected<SpoolReceipt> result = device.endDocument();
    ASSERT_TRUE(result.ok()) << result.error();

    EXPECT_EQ(commandOutput("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n");
    // Both strings must stand under the first paragraph, followed by the link with its object and
    // then the next line's paragraph. The pattern takes any indentation, so it checks the order
    // and not the depth.
    EXPECT_THAT(commandOutput("pdfinfo -struct-text '" + path + "'"),
                ::testing::ContainsRegex("P \\(block\\)\n +\"before\"\n +\" a b\"\n +"
                                         "Link \\(inline\\)\n +Object [0-9]+ 0\n +"
                                         "P \\(block\\)\n +\"next\""));
    // The annotation names its place in the parent tree and says where it leads.
    const std::string annotation = commandOutput("qpdf --qdf --object-streams=disable '" + path +
                                                 "' - | grep -a -B12 '/Subtype /Link'");
    EXPECT_THAT(annotation, ::testing::HasSubstr("/StructParent 0"));
    EXPECT_THAT(annotation, ::testing::HasSubstr("/Contents"));
}

}  // namespace
}  // namespace quillet
