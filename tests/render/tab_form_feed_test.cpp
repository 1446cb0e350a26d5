// Tab stops and form feeds as the renderer lays them out, on the recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/font_library.h"
#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// Every character advances 175.5 units at 10 points: column k starts at 175.5 k.
constexpr int32_t kTenPoints = 10 << 16;
// Half of kLineHeight. The value is exact in binary, so sums of many advances stay exact too.
constexpr double kColumn = 175.5;
// Ten columns, 10 × 175.5, yet the wrapping cases expect nine characters on a line: a tenth would
// end exactly on the right edge and goes to the next line.
constexpr int32_t kTenCharacters = 1755;
// Room for more than 1,100 columns, so no text drawn at this width reaches the right edge.
constexpr int32_t kWide = 200000;
constexpr int32_t kTop = 10000;
constexpr int32_t kLineHeight = 351;

// The first line takes two line heights and each further one takes one more: 5 lines give 10000 -
// 702 - 1404 = 7894.
constexpr int32_t bottomForLines(int lines) {
    return kTop - 2 * kLineHeight - (lines - 1) * kLineHeight;
}

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        options.oneSided = 1;
        fontinfo.attrs = makeOutlineFattrs("Courier");
        fontinfo.pointSize = kTenPoints;
    }

    // Replaces the reader, so reading starts at the top of the new content. It returns void
    // because gtest's fatal assertions need that.
    void open(const std::string& content) {
        writeWholeFile(folder.file("input.txt"), content);
        reader = LineReader::open(folder.file("input.txt"));
        ASSERT_TRUE(reader.ok()) << reader.error();
    }

    // Fills one area from where the reader stands. The reader keeps its place between calls, so a
    // second call goes on with the text the first one left.
    AreaOutcome fill(int32_t width, int lines) {
        return fillTextArea(ctx, 0, bottomForLines(lines), width, kTop, *reader, false);
    }

    // Holds the lines of every fill since the last device.clear(); a test that fills several areas
    // clears in between to see one at a time.
    std::vector<std::u32string> drawn() const {
        std::vector<std::u32string> texts;
        for (const RecordedCall& c : device.callsNamed("charStringAt"))
            texts.push_back(c.text);
        return texts;
    }

    // Where the device puts the first `marker` of the drawn lines, measured from the left
    // of the area with the device's own advances; -1 when no line holds it.
    double markerX(char32_t marker) {
        for (const RecordedCall& c : device.callsNamed("charStringAt")) {
            const std::size_t at = c.text.find(marker);
            if (at == std::u32string::npos)
                continue;
            std::vector<double> advances;
            // Only the text before the marker is measured, so the sum ends at the marker's left
            // edge. With sixteen characters before it, that is 16 × 175.5 = 2808.
            device.charAdvances(std::u32string_view(c.text).substr(0, at), advances);
            // The call's own x is absolute; it counts from the left of the area because fill()
            // puts that edge at 0.
            double x = static_cast<double>(c.args[0]);
            for (const double a : advances)
                x += a;
            return x;
        }
        return -1;
    }

    TempFolder folder;
    FixedPitchMetrics metrics{0.5, 0.2};
    RecordingDevice device{{20000, 28000}, metrics};
    JobLayout options{};
    JobFont fontinfo;
    TextFlow flow;
    // Must stay below the four members it is built from, as members are initialised in declaration
    // order. Tests change options after this point and rely on the context seeing the change.
    RenderContext ctx{device, options, fontinfo, flow};
    Expected<LineReader> reader;
};

struct TabCase {
    const char* name;
    std::string line;
    int tabWidth;
    bool numbers;
    int32_t width;
    std::vector<std::u32string> expected;
    int markerColumn;  // the column of "X" on the drawn line, prefix included
};

class TabStopTest : public LayoutTest, public ::testing::WithParamInterface<TabCase> {};

// Checks the characters drawn and also where the device puts them, so blanks of the right number
// but at a wrong position would still fail.
TEST_P(TabStopTest, TabAdvancesToTheNextStop) {
    const TabCase& c = GetParam();
    ctx.rules.tabWidth = c.tabWidth;
    options.lineNumbers = c.numbers;
    options.wrapLines = 1;
    open(c.line + "\n");
    EXPECT_EQ(fill(c.width, 10), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), c.expected);
    // Counts on the drawn line, not in the text: in the wrapped case X is at text column 16 but
    // drawn at column 7, 1228.5 units in.
    EXPECT_DOUBLE_EQ(markerX(U'X'), c.markerColumn * kColumn);
}

// A tab at column k gives 8 - k % 8 blanks at width 8: one at column 7, but eight at column 8,
// since a tab already on a stop moves to the next. The case names become test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, TabStopTest,
    ::testing::Values(
        TabCase{"AtColumn0", "\tX", 8, false, kWide, {U"        X"}, 8},
        TabCase{"AtColumn7", "abcdefg\tX", 8, false, kWide, {U"abcdefg X"}, 8},
        TabCase{"AtColumn8", "abcdefgh\tX", 8, false, kWide, {U"abcdefgh        X"}, 16},
        TabCase{"AtColumn9", "abcdefghi\tX", 8, false, kWide, {U"abcdefghi       X"}, 16},
        TabCase{"TwoTabs", "a\t\tX", 8, false, kWide, {U"a               X"}, 16},
        TabCase{"WidthFour", "ab\tcd\tX", 4, false, kWide, {U"ab  cd  X"}, 8},
        TabCase{"WidthOne", "ab\tX", 1, false, kWide, {U"ab X"}, 3},
        TabCase{"WidthSixteen", "ab\tX", 16, false, kWide, {U"ab              X"}, 16},
        // The prefix does not move the stops: they count from the first text column.
        TabCase{"WithLineNumbers", "ab\tX", 8, true, kWide, {U"    1 ab      X"}, 14},
        // The wrapped piece "jkl" sits at column 9 of its line: its tab stops at 16.
        TabCase{"InAWrappedPiece",
                "abcdefghijkl\tX",
                8,
                false,
                kTenCharacters,
                {U"abcdefghi", U"jkl    X"},
                7},
        // The blanks wrap like any others.
        TabCase{
            "BlanksWrap", "abcdef\t\tX", 8, false, kTenCharacters, {U"abcdef   ", U"       X"}, 7},
        TabCase{"OffPrintsTheSymbol", "\tX", 0, false, kWide, {U"\u25CBX"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrapping is left off and 255 × 175.5 = 44752.5 units fit in kWide, so the break after the a's
// comes from the reader's pieces, not from the width.
TEST_F(LayoutTest, TabStopsRunOnAcrossThePiecesOfALongLine) {
    ctx.rules.tabWidth = 8;
    open(std::string(255, 'a') + "\tX\n\tY\n");
    EXPECT_EQ(fill(kWide, 10), AreaOutcome::textEnded);
    // The second piece starts at column 255, so its tab reaches 256; the next line
    // starts again at 0.
    EXPECT_EQ(drawn(),
              (std::vector<std::u32string>{std::u32string(255, U'a'), U" X", U"        Y"}));
}

// ---- form feeds -------------------------------------------------------------------------------

struct FormFeedCase {
    const char* name;
    std::string text;
    bool numbers;
    int lines;  // line positions per area
    // One inner list per area, one string per drawn line; an extra blank area would show up as an
    // empty list and fail the comparison.
    std::vector<std::vector<std::u32string>> areas;
};

class FormFeedTest : public LayoutTest, public ::testing::WithParamInterface<FormFeedCase> {};

// Fills area after area as a print job would fill pages, going on as long as the outcome is full.
// That outcome stands for a form feed as well as for an area with no room left.
TEST_P(FormFeedTest, FormFeedStartsTheNextArea) {
    const FormFeedCase& c = GetParam();
    ctx.rules.formFeedBreaks = true;
    options.lineNumbers = c.numbers;
    options.wrapLines = 1;
    open(c.text);
    std::vector<std::vector<std::u32string>> areas;
    AreaOutcome result = AreaOutcome::full;
    while (result == AreaOutcome::full) {
        // Ends the loop should the outcome stay full for ever; the longest case needs three areas.
        ASSERT_LT(areas.size(), 10u);
        device.clear();
        result = fill(kWide, c.lines);
        areas.push_back(drawn());
    }
    EXPECT_EQ(result, AreaOutcome::textEnded);
    EXPECT_EQ(areas, c.areas);
}

// With line numbers on, text after a mid-line feed gets six blanks in place of "    1 ", while a
// feed at a line start leaves the line its own number. A newline straight after a feed draws no
// empty line, and two feeds in a row break once.
INSTANTIATE_TEST_SUITE_P(
    Files, FormFeedTest,
    ::testing::Values(FormFeedCase{"MidLine", "ab\fcd\nef\n", false, 5, {{U"ab"}, {U"cd", U"ef"}}},
                      FormFeedCase{"AtLineStartKeepsTheNumber",
                                   "one\n\ftwo\nthree\n",
                                   true,
                                   5,
                                   {{U"    1 one"}, {U"    2 two", U"    3 three"}}},
                      FormFeedCase{"MidLineRestIsAContinuation",
                                   "one\fmore\n",
                                   true,
                                   5,
                                   {{U"    1 one"}, {U"      more"}}},
                      FormFeedCase{"OnALineOfItsOwn", "a\n\f\nb\n", false, 5, {{U"a"}, {U"b"}}},
                      FormFeedCase{"TwoInARow", "a\f\fb\n", false, 5, {{U"a"}, {U"b"}}},
                      // No blank page: not at the top of the text, nor after a page that just
                      // filled, nor at the end of the file.
                      FormFeedCase{"AtTheStartOfTheFile", "\fa\nb\n", false, 5, {{U"a", U"b"}}},
                      FormFeedCase{
                          "AfterAFullArea", "a\nb\n\fc\n", false, 2, {{U"a", U"b"}, {U"c"}}},
                      FormFeedCase{"AtTheEndOfTheFile", "a\nb\n\f", false, 5, {{U"a", U"b"}}},
                      FormFeedCase{"AtTheEndOfTheLastLine", "a\nb\f\n", false, 5, {{U"a", U"b"}}},
                      FormFeedCase{"SeveralPages",
                                   "p1\n\fp2\n\fp3a\np3b\n",
                                   false,
                                   5,
                                   {{U"p1"}, {U"p2"}, {U"p3a", U"p3b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 14 characters before the feed take two lines, nine and five. The area then reports full with
// three of its five positions unused, and z waits for the next fill.
TEST_F(LayoutTest, FormFeedAfterAWrappedLineBreaksOnceTheLineIsPlaced) {
    ctx.rules.formFeedBreaks = true;
    options.wrapLines = 1;
    open("abcdefghijklmn\fz\n");
    EXPECT_EQ(fill(kTenCharacters, 5), AreaOutcome::full);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"abcdefghi", U"jklmn"}));
    device.clear();
    EXPECT_EQ(fill(kTenCharacters, 5), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"z"}));
}

// wrapLines keeps its zero from options{}. Only "jklmn", the rest up to the feed, is lost;
// dropping through to the newline would lose z as well.
TEST_F(LayoutTest, WithoutWrapTheCutRestIsDroppedButTheFormFeedStillBreaks) {
    ctx.rules.formFeedBreaks = true;
    open("abcdefghijklmn\fz\n");
    EXPECT_EQ(fill(kTenCharacters, 5), AreaOutcome::full);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"abcdefghi"}));
    device.clear();
    EXPECT_EQ(fill(kTenCharacters, 5), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"z"}));
}

// Leaves ctx.rules as constructed, so the feed takes one character, U+2640, and the text ends
// within a single area.
TEST_F(LayoutTest, FormFeedOffPrintsTheSymbolAndRunsOn) {
    open("a\fb\n");
    EXPECT_EQ(fill(kWide, 5), AreaOutcome::textEnded);
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"a\u2640b"}));
}

}  // namespace
}  // namespace quillet
