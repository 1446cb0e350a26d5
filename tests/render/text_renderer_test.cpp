/*
 * Drives the text renderer over small generated input files and compares the calls a recording
 * device keeps, the outcome returned and the flow state left behind. Most tests share a fixture:
 * they set options, write and open a text, then fill areas or whole sheets, where the reader's
 * position and the flow carry on from one fill to the next. A test that starts over must therefore
 * rewind or reopen the reader and reset the flow itself. The last test builds its own setup with
 * real font metrics and checks the renderer's cut against a slower reference count.
 */
#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// At 10 points the box is 351 page units and every character of the test font advances
// 0.5 em = 175.5 units, so an area 1755 wide reaches its edge exactly at the 10th character.
constexpr int32_t kTenPoints = 10 << 16;
constexpr int32_t kLineHeight = 351;
constexpr int32_t kTenCharacters = 1755;
constexpr int32_t kTop = 10000;
// The first line sits two line heights below the top: 10000 - 702 = 9298.
constexpr int32_t kFirstLineY = kTop - 2 * kLineHeight;

// The bottom that leaves exactly `lines` line positions in an area under kTop.
constexpr int32_t bottomForLines(int lines) {
    // The result is the y of the last line itself, so raising it by one unit loses that line. For
    // two lines it is 9298 - 351 = 8947.
    return kFirstLineY - (lines - 1) * kLineHeight;
}

// The context refers to the fixture's options, font and flow, so a test may change them after
// construction and the next fill sees it.
class TextRendererTest : public ::testing::Test {
protected:
    TextRendererTest() {
        options.oneSided = 1;
        fontinfo.attrs = makeOutlineFattrs("Courier");
        fontinfo.pointSize = kTenPoints;
    }

    // Replaces the input file and the reader but leaves the flow alone: line counter, page number
    // and pending carry survive unless the test resets them.
    LineReader& openText(const std::string& content) {
        const std::string path = folder.file("input.txt");
        writeWholeFile(path, content);
        reader = LineReader::open(path);
        EXPECT_TRUE(reader.ok()) << reader.error();
        return *reader;
    }

    // Reads on from wherever the reader stands, so repeated calls act like consecutive areas of
    // one text.
    AreaOutcome fill(int32_t width, int lines, bool countOnly = false) {
        return fillTextArea(ctx, 0, bottomForLines(lines), width, kTop, *reader, countOnly);
    }

    // Collects the texts from all fills since the last device.clear(), not just from the latest
    // one.
    std::vector<std::u32string> drawn() const {
        std::vector<std::u32string> texts;
        for (const RecordedCall& c : device.callsNamed("charStringAt"))
            texts.push_back(c.text);
        return texts;
    }

    TempFolder folder;
    FixedPitchMetrics metrics{0.5, 0.2};
    RecordingDevice device{{20000, 28000}, metrics};
    JobLayout options{};
    JobFont fontinfo;
    TextFlow flow;
    // Members are initialised in the order they are declared, so the context has to follow the
    // four objects it is built from, and the device has to follow its metrics.
    RenderContext ctx{device, options, fontinfo, flow};
    Expected<LineReader> reader;
};

// The token stops only the counting pass, and before the next line: a drawing pass always
// finishes its area so that no page is printed half.
TEST_F(TextRendererTest, CancelledTokenStopsCountingBeforeTheNextLine) {
    for (const bool countOnly : {true, false}) {
        SCOPED_TRACE(countOnly ? "counting" : "drawing");
        // A fresh token for each pass, so the cancellation in the counting pass does not reach the
        // drawing pass.
        CancelToken token;
        ctx.cancel = &token;
        openText("a\nb\nc\nd\ne\n");
        flow = {};
        EXPECT_EQ(fill(kTenCharacters, 2, countOnly), AreaOutcome::full);
        token.cancel();
        EXPECT_EQ(fill(kTenCharacters, 2, countOnly),
                  countOnly ? AreaOutcome::cancelled : AreaOutcome::full);
        // The cancelled call read nothing and the counter stays at 2. The drawing pass went on
        // through "c" and "d", and "e" is still unread, which is why its area reports full.
        EXPECT_EQ(flow.lineCounter, countOnly ? 2 : 4);
    }
}

TEST_F(TextRendererTest, SetsUpTheBodyFontAndStepsDownByCeiledLineHeights) {
    fontinfo.pointSize = 9 << 16;  // box 20702822: h = 315.899...
    openText("a\nb\nc\nd\ne\n");
    // The bottom tells rounding at each step from rounding once at the end: the fourth line
    // unrounded would be 10000 - 5 x 315.9 = 8420.5, below 8424, and would not fit.
    EXPECT_EQ(fillTextArea(ctx, 0, 8424, 5000, kTop, *reader, false), AreaOutcome::full);
    const auto calls = device.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "createLogFont");
    EXPECT_EQ(calls[0].args[0], 1);
    EXPECT_EQ(calls[0].face, "Courier");
    EXPECT_EQ(calls[1].toString(), "setCharSet 1");
    EXPECT_EQ(calls[2].toString(), "setCharBox 20702822 20702822");
    EXPECT_EQ(calls[3].toString(), "setTextAlignment 2 1280");
    std::vector<int64_t> ys;
    for (const RecordedCall& c : device.callsNamed("charStringAt"))
        ys.push_back(c.args[1]);
    // ceil(10000 - 631.8), then ceil(y - 315.9) at every step; 8424 is the last that fits.
    EXPECT_EQ(ys, (std::vector<int64_t>{9369, 9054, 8739, 8424}));
    EXPECT_EQ(flow.lineCounter, 4);
}

// The expected pieces cover only the line under test; the test body adds the line that follows it.
struct CutCase {
    const char* name;
    std::string line;
    bool wrap;
    std::vector<std::u32string> expected;
};

class CutTest : public TextRendererTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutTest, CutsAtTheCharacterThatReachesTheWidth) {
    const CutCase& c = GetParam();
    options.wrapLines = c.wrap;
    // The second line shows where a cut leaves the text: it must start on a line of its own,
    // whether the rest before it was wrapped or dropped.
    openText(c.line + "\nnext\n");
    EXPECT_EQ(fill(kTenCharacters, 10), AreaOutcome::textEnded);
    std::vector<std::u32string> expected = c.expected;
    expected.push_back(U"next");
    EXPECT_EQ(drawn(), expected);
    // Two lines were read in all cases, because wrapped pieces do not advance the counter.
    EXPECT_EQ(flow.lineCounter, 2);
}

// The lambda turns the case name into the test's suffix, where GoogleTest accepts no blanks or
// punctuation, hence the run-together names.
INSTANTIATE_TEST_SUITE_P(
    Lines, CutTest,
    ::testing::Values(
        CutCase{"FitsWhole", "123456789", true, {U"123456789"}},
        CutCase{"LastCharacterCrossingIsNeverTested", "1234567890", true, {U"1234567890"}},
        CutCase{"OneOverWraps", "12345678901", true, {U"123456789", U"01"}},
        CutCase{"WrapsAcrossSeveralLines",
                "abcdefghijklmnopqrstuvwxyz",
                true,
                {U"abcdefghi", U"jklmnopqr", U"stuvwxyz"}},
        CutCase{"WithoutWrapTheRestIsDropped", "abcdefghijklmnopqrstuvwxyz", false, {U"abcdefghi"}},
        CutCase{"EmptyLineTakesALine", "", true, {U""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextRendererTest, NumbersArePartOfTheMeasuredTextAndContinuationsGetBlanks) {
    options.lineNumbers = 1;
    options.wrapLines = 1;
    openText("abcdefghij\n\nxy\n");
    // The number takes six characters, so the cut after nine leaves three for text. The last
    // piece, six blanks and "ghij", is ten characters long and stays whole because its final
    // character may reach the edge.
    EXPECT_EQ(fill(kTenCharacters, 10), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"    1 abc", U"      def", U"      ghij",
                                                    U"    2 ", U"    3 xy"}));
}

TEST_F(TextRendererTest, WrappedRestCarriesIntoTheNextAreaWithoutANewNumber) {
    options.lineNumbers = 1;
    options.wrapLines = 1;
    openText("abcdefghijklmnop\nq\n");
    EXPECT_EQ(fill(kTenCharacters, 2), AreaOutcome::full);
    EXPECT_TRUE(flow.carryPending);
    // The carry holds bare text without the six blanks; those are put in front again when the
    // piece is drawn.
    EXPECT_EQ(flow.carry, U"ghijklmnop");
    EXPECT_EQ(fill(kTenCharacters, 2), AreaOutcome::full);
    EXPECT_EQ(flow.carry, U"mnop");
    EXPECT_EQ(fill(kTenCharacters, 10), AreaOutcome::textEnded);
    EXPECT_FALSE(flow.carryPending);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"    1 abc", U"      def", U"      ghi",
                                                    U"      jkl", U"      mnop", U"    2 q"}));
    EXPECT_EQ(flow.lineCounter, 2);
}

TEST_F(TextRendererTest, EndOfFileMidAreaAgainstAnExactlyFullArea) {
    openText("one\ntwo\nthree");
    EXPECT_EQ(fill(5000, 4), AreaOutcome::textEnded);
    EXPECT_EQ(drawn().back(), U"three");  // no final newline: nothing lost

    device.clear();
    flow = {};
    reader->rewind();
    // An area that takes the last line in its last position still reports full. Only the next call
    // finds the end, so a caller sees one more area with nothing drawn in it.
    EXPECT_EQ(fill(5000, 3), AreaOutcome::full);
    EXPECT_EQ(device.count("charStringAt"), 3u);
    device.clear();
    EXPECT_EQ(fill(5000, 3), AreaOutcome::textEnded);
    EXPECT_EQ(device.count("charStringAt"), 0u);
    EXPECT_EQ(flow.lineCounter, 3);
}

TEST_F(TextRendererTest, ControlCharactersAreDrawnAsCharacters) {
    openText("a\tb\fc\x01\n");
    fill(5000, 4);
    // Tab, form feed and 0x01 print as their code-page symbols, not as missing-glyph boxes.
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"a\u25CBb\u2640c\u263A"}));
}

TEST_F(TextRendererTest, LinesDecodeAsUtf8WhenValidElseCodePage850) {
    // "é" in UTF-8; then bytes 0x82 and 0xE9, which are é and Ú in code page 850.
    openText("caf\xC3\xA9\n\x82t\xE9\n");
    fill(5000, 4);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"caf\u00E9", U"\u00E9t\u00DA"}));
}

// The limit counts decoded characters, not bytes: the Cyrillic line is 600 bytes long and still
// splits into 255 and 45. Unlike a wrapped continuation, the second piece counts as a line and
// gets its own number.
TEST_F(TextRendererTest, LineLongerThan255CharactersIsReadInNumberedPieces) {
    struct Case {
        std::string line;  // 300 characters
        char32_t character;
    };
    std::string cyrillic;
    for (int i = 0; i < 300; ++i)
        cyrillic += "\xD0\x96";
    const Case cases[] = {
        {std::string(300, 'x'), U'x'},
        {cyrillic, U'\u0416'},
        {std::string(300, '\x82'), U'\u00E9'},  // code page 850: one byte, one character
    };
    options.lineNumbers = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(std::u32string(1, c.character)));
        device.clear();
        flow.lineCounter = 0;
        openText(c.line + "\n");
        EXPECT_EQ(fill(200000, 10), AreaOutcome::textEnded);
        const auto texts = drawn();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], U"    1 " + std::u32string(255, c.character));
        EXPECT_EQ(texts[1], U"    2 " + std::u32string(45, c.character));
    }
}

TEST_F(TextRendererTest, LineNumbersKeepCountingPast32767) {
    options.lineNumbers = 1;
    openText("a\nb\nc\n");
    // The counter holds the number of the last line read, so the next line gets one more. Numbers
    // over five digits widen the prefix instead of being cut.
    flow.lineCounter = 32766;
    fill(200000, 1);
    flow.lineCounter = 99999;
    fill(200000, 2);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"32767 a", U"100000 b", U"100001 c"}));
}

// ---- areas in which no progress is possible ---------------------------------------------------

TEST_F(TextRendererTest, AreaWithoutWidthOrRoomForALineIsUnusableAndReadsNothing) {
    openText("text\n");
    for (const int32_t width : {0, -100})
        EXPECT_EQ(fill(width, 5), AreaOutcome::unusable);
    // One unit above the first line's position, the smallest change that leaves no room for a
    // line.
    EXPECT_EQ(fillTextArea(ctx, 0, kFirstLineY + 1, 5000, kTop, *reader, false),
              AreaOutcome::unusable);
    fontinfo.pointSize = 0;
    EXPECT_EQ(fill(5000, 5), AreaOutcome::unusable);
    // All the calls above share one open text, and none of them may consume its line.
    EXPECT_EQ(flow.lineCounter, 0);
    EXPECT_EQ(device.count("charStringAt"), 0u);
}

// The six-character number alone is already wider than the area. One text character is placed
// regardless, since otherwise the same rest would be carried forever.
TEST_F(TextRendererTest, AreaNarrowerThanOneCharacterStillPlacesOnePerLine) {
    options.wrapLines = 1;
    options.lineNumbers = 1;
    openText("abc\n");
    EXPECT_EQ(fill(100, 10), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"    1 a", U"      b", U"      c"}));
}

TEST_F(TextRendererTest, NarrowAreasAlwaysEndAcrossCalls) {
    options.wrapLines = 1;
    options.lineNumbers = 1;
    openText(std::string(255, 'w') + "\n");
    int calls = 0;
    // The limit turns an endless carry into a failure instead of a hang. The 85 full areas use up
    // the text, and the call after them ends the loop.
    while (fill(100, 3) == AreaOutcome::full)
        ASSERT_LT(++calls, 100);
    EXPECT_EQ(calls, 85);  // 255 characters, one per line, three lines per area
}

// ---- sheets -----------------------------------------------------------------------------------

TEST_F(TextRendererTest, TwoPagesSideBySideSplitAtTheMiddle) {
    options.oneSided = 0;
    openText("l1\nl2\nr1\nr2\nn1\n");
    EXPECT_EQ(fillSheetText(ctx, 1000, bottomForLines(2), 21000, kTop, *reader, false),
              AreaOutcome::full);
    // The number starts at 1 and moves on once per full page, so it names the page that would come
    // next.
    EXPECT_EQ(flow.pageNumber, 3);
    std::vector<int64_t> xs;
    for (const RecordedCall& c : device.callsNamed("charStringAt"))
        xs.push_back(c.args[0]);
    // The middle of 1000 and 21000 is 11000; the right page starts 550 units beyond it.
    EXPECT_EQ(xs, (std::vector<int64_t>{1000, 1000, 11550, 11550}));
    EXPECT_EQ(fillSheetText(ctx, 1000, bottomForLines(2), 21000, kTop, *reader, false),
              AreaOutcome::textEnded);
    EXPECT_EQ(flow.pageNumber, 3) << "the left page ended the text: no right page";
    // The font is set up once per page area: left and right on the first sheet, left only on the
    // second.
    EXPECT_EQ(device.count("createLogFont"), 3u);
}

// Sheet after sheet until the text ends: what each call returns and the pages it counts.
TEST_F(TextRendererTest, SheetsCountTheirPages) {
    struct Case {
        const char* what;
        int32_t oneSided;
        const char* text;
        int32_t right;
        std::vector<AreaOutcome> results;
        int32_t pages;
    };
    const Case cases[] = {
        {"one-sided: every filled page counts",
         1,
         "1\n2\n3\n4\n5\n",
         5000,
         {AreaOutcome::full, AreaOutcome::full, AreaOutcome::textEnded},
         3},
        {"two-sided: a right page ending the text counts no further page",
         0,
         "l1\nl2\nr1\n",
         20000,
         {AreaOutcome::textEnded},
         2},
        {"two-sided: a left page ending the text has no right page",
         0,
         "l1\nl2\nr1\nr2\nn1\n",
         20000,
         {AreaOutcome::full, AreaOutcome::textEnded},
         3},
        {"two-sided: text ending exactly with a right page",
         0,
         "l1\nl2\nr1\nr2\n",
         20000,
         {AreaOutcome::full, AreaOutcome::textEnded},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.oneSided = c.oneSided;
        flow = {};
        openText(c.text);
        std::vector<AreaOutcome> results;
        // The number of calls comes from the expected results, not from the outcome, so a wrong
        // outcome shows up as a difference and cannot loop forever.
        for (std::size_t call = 0; call < c.results.size(); ++call)
            results.push_back(
                fillSheetText(ctx, 0, bottomForLines(2), c.right, kTop, *reader, false));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(flow.pageNumber, c.pages);
    }
}

// Every observable of a pass after each sheet: what the caller relies on.
struct PassStep {
    AreaOutcome result;
    int32_t pageNumber;
    int64_t lineCounter;
    bool carryPending;
    std::u32string carry;
    // Lets whole vectors of steps be compared in one expectation.
    bool operator==(const PassStep&) const = default;
};

TEST_F(TextRendererTest, CountingAndDrawingPassesAgree) {
    std::string text;
    // 7 and 40 share no factor, so the 120 lines take each length from 0 to 39 three times, which
    // mixes empty, short and wrapping lines.
    for (int i = 0; i < 120; ++i)
        text += std::string(static_cast<std::size_t>(i * 7 % 40), 'a' + i % 26) + "\n";
    openText(text);
    for (const int oneSided : {1, 0}) {
        options.oneSided = oneSided;
        options.lineNumbers = 1;
        options.wrapLines = 1;
        std::vector<PassStep> passes[2];
        for (const bool countOnly : {true, false}) {
            // Both passes must start from the same reader position and flow, or their steps could
            // not be compared.
            reader->rewind();
            flow = {};
            device.clear();
            AreaOutcome result = AreaOutcome::full;
            while (result == AreaOutcome::full) {
                result = fillSheetText(ctx, 0, bottomForLines(7), 6000, kTop, *reader, countOnly);
                // The flag is the index: passes[1] holds the counting steps and passes[0] the
                // drawing steps.
                passes[countOnly].push_back(
                    {result, flow.pageNumber, flow.lineCounter, flow.carryPending, flow.carry});
            }
            if (countOnly) {
                EXPECT_EQ(device.count("charStringAt"), 0u);
            }
        }
        // Guards against a comparison that would hold trivially because the text fitted on a sheet
        // or two.
        EXPECT_GT(passes[0].size(), 3u);
        EXPECT_EQ(passes[0], passes[1]) << "oneSided " << oneSided;
        EXPECT_EQ(passes[1].back().lineCounter, 120);
    }
}

// ---- the one-pass cut against measuring every prefix ------------------------------------------

// The count the platform's way gives: re-measure each longer prefix until it reaches width.
std::size_t countByPrefixes(PresentationSpace& ps, const std::u32string& line, int32_t width) {
    std::size_t n = 0;
    int32_t measured = 0;
    while (n < line.size() && measured < width) {
        ++n;
        const TextBox box = ps.queryTextBox(std::u32string_view(line).substr(0, n));
        // The width is the distance between the box corners, measured in whatever font and box
        // size the device has selected at that moment.
        measured = box[TXTBOX_BOTTOMRIGHT].x - box[TXTBOX_TOPLEFT].x;
    }
    // The character that reaches the width is given up only if others follow it. With 175.5-unit
    // characters and a width of 1755 the loop stops at 10: a line of 12 gives 9, a line of 10
    // gives 10.
    return n == line.size() ? n : n - 1;
}

TEST(TextRendererCutTest, OnePassCutEqualsMeasuringEveryPrefix) {
    FontLibrary fonts;
    // The metrics come from real fonts here, so character widths differ and the fixed-pitch
    // fixture is of no use.
    RecordingDevice device({20000, 28000}, fonts);
    JobLayout options{};
    options.oneSided = 1;
    options.lineNumbers = 1;
    JobFont fontinfo;
    TextFlow flow;
    RenderContext ctx{device, options, fontinfo, flow};
    TempFolder folder;
    const std::u32string lines[] = {U"int main(int argc, char** argv) { return 0; }",
                                    U"Wide WWWWMMMM and narrow iiiilll:;., caf\u00E9 \u2603 \u4E00",
                                    U"\tTabbed\ttext with sp  aces"};
    std::string content;
    for (const auto& line : lines)
        content += encodeUtf8(line) + "\n";
    writeWholeFile(folder.file("input.txt"), content);
    Expected<LineReader> reader = LineReader::open(folder.file("input.txt"));
    ASSERT_TRUE(reader.ok()) << reader.error();

    for (const char* face : {"Helvetica", "Courier", "DejaVu Sans"}) {
        fontinfo.attrs = makeOutlineFattrs(face);
        for (const int32_t points : {7, 11}) {
            fontinfo.pointSize = points << 16;
            // Wide enough for the number and one character, where the one-character rule
            // does not apply.
            for (int32_t width = 2000; width < 16000; width += 617) {
                reader->rewind();
                flow = {};
                device.clear();
                fillTextArea(ctx, 0, 0, width, 20000, *reader, false);
                const auto drawn = device.callsNamed("charStringAt");
                // Wrapping is off and the area is tall enough, so each input line yields exactly
                // one drawn text and the index pairs them up.
                ASSERT_EQ(drawn.size(), 3u);
                for (std::size_t i = 0; i < 3; ++i) {
                    // Rebuilds the line as the renderer measures it, number first and then the
                    // decoded text. The numbers run from 1 because the flow is reset for each
                    // width.
                    const std::u32string working =
                        lineNumberPrefix(int64_t(i) + 1) + decodeLine(encodeUtf8(lines[i]));
                    // Has to run after the fill, which leaves the device with the font and size
                    // the reference count measures in.
                    EXPECT_EQ(drawn[i].text.size(), countByPrefixes(device, working, width))
                        << face << ' ' << points << " pt, width " << width << ", line " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillet
