// Wrapping at word boundaries: where long lines break, the mark each broken line ends in,
// and right-to-left lines laid out from the column's right edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/text_codec.h"
#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// At 10 points every character of the test font advances 175.5 units. An area 2000 wide
// takes twelve characters on a line that fits whole (the one that reaches the edge is
// placed); a broken line keeps one character's width (176) free for its mark, and ten
// characters go before the mark.
constexpr int32_t kWidth = 2000;
constexpr int32_t kTop = 10000;
constexpr int32_t kBottom = 1000;

const std::u32string kMark = U"\u21A9";

class WordWrapTest : public ::testing::Test {
protected:
    WordWrapTest() {
        options.oneSided = true;
        options.wrapLines = true;
        fontinfo.attrs = makeOutlineFattrs("Courier");
        fontinfo.pointSize = 10 << 16;
        ctx.rules.wordWrap = true;
    }

    void fill(const std::string& text) {
        writeWholeFile(folder.file("input.txt"), text);
        reader = LineReader::open(folder.file("input.txt"));
        ASSERT_TRUE(reader.ok()) << reader.error();
        ASSERT_EQ(fillTextArea(ctx, 0, kBottom, kWidth, kTop, *reader, false),
                  AreaOutcome::textEnded);
    }

    std::vector<std::u32string> drawn() const {
        std::vector<std::u32string> texts;
        for (const DrawnText& text : device.drawnTexts())
            texts.push_back(text.text);
        return texts;
    }

    TempFolder folder;
    FixedPitchMetrics metrics{0.5, 0.2};
    RecordingDevice device{{20000, 28000}, metrics};
    JobLayout options{};
    JobFont fontinfo;
    TextFlow flow;
    RenderContext ctx{device, options, fontinfo, flow};
    Expected<LineReader> reader;
};

struct BreakCase {
    const char* name;
    std::string line;
    std::vector<std::u32string> pieces;  // as drawn, a mark after each broken one
};

class WordBreakTest : public WordWrapTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(WordBreakTest, BreaksAtTheLastOpportunityBeforeTheColumnEnd) {
    const BreakCase& c = GetParam();
    fill(c.line + "\n");
    std::vector<std::u32string> expected;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        expected.push_back(c.pieces[i]);
        if (i + 1 < c.pieces.size())
            expected.push_back(kMark);
    }
    EXPECT_EQ(drawn(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WordBreakTest,
    ::testing::Values(
        BreakCase{"FitsWholeWithoutMark", "hello world", {U"hello world"}},
        BreakCase{
            "AfterBlanks", "the quick brown fox jumps", {U"the quick ", U"brown fox ", U"jumps"}},
        // The blank after a word that ends at the edge hangs past it.
        BreakCase{"BlankAtTheEdgeHangs", "abcdefghij klm", {U"abcdefghij ", U"klm"}},
        BreakCase{"AfterHyphens", "well-known-hyphenated", {U"well-", U"known-", U"hyphenated"}},
        // Between any two ideographs, but never before a closing full stop.
        BreakCase{"BetweenIdeographsNotBeforeAFullStop",
                  "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD"
                  "\xE4\xB8\x83\xE5\x85\xAB\xE4\xB9\x9D\xE5\x8D\x81\xE3\x80\x82\xE7\x99\xBE"
                  "\xE5\x8D\x83",
                  {U"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D",
                   U"\u5341\u3002\u767E\u5343"}},
        // After a slash; never after the full stop inside a name.
        BreakCase{"InsideAUrlAfterASlash",
                  "https://ex.org/path/to/the/file",
                  {U"https://", U"ex.org/", U"path/to/", U"the/file"}},
        BreakCase{"NotAfterTheFullStopInAName",
                  "https://example.org/x/y",
                  {U"https://", U"example.or", U"g/x/y"}},
        BreakCase{"WordLongerThanTheLineIsCut",
                  "abcdefghijklmnopqrstuvwxyz",
                  {U"abcdefghij", U"klmnopqrst", U"uvwxyz"}},
        BreakCase{
            "LongWordAfterAShortOne", "a abcdefghijklmnopq", {U"a ", U"abcdefghij", U"klmnopq"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordWrapTest, MarkEndsAtTheColumnEdgeAndNumbersStayInTheirColumn) {
    options.lineNumbers = true;
    fill("one two six four\n");
    // "    1 " and six blanks take six of the eleven characters.
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"    1 one ", kMark, U"      two ", kMark,
                                                    U"      six ", kMark, U"      four"}));
    for (const RecordedCall& call : device.callsNamed("charStringAt")) {
        if (call.text == kMark)
            EXPECT_EQ(call.args[0], kWidth) << "drawn right-aligned at the edge";
        else
            EXPECT_EQ(call.args[0], 0);
    }
}

TEST_F(WordWrapTest, WithoutWordWrappingTheLineIsCutUnmarked) {
    ctx.rules.wordWrap = false;
    fill("the quick brown fox jumps\n");
    EXPECT_EQ(drawn(), (std::vector<std::u32string>{U"the quick b", U"rown fox ju", U"mps"}));
}

TEST_F(WordWrapTest, CountingBreaksWhereDrawingDoes) {
    writeWholeFile(folder.file("input.txt"), "the quick brown fox jumps over\n");
    reader = LineReader::open(folder.file("input.txt"));
    ASSERT_TRUE(reader.ok());
    // Room for one line: the rest is carried, as the drawing pass carries it.
    const int32_t oneLine = kTop - 2 * 351;
    ASSERT_EQ(fillTextArea(ctx, 0, oneLine, kWidth, kTop, *reader, true), AreaOutcome::full);
    EXPECT_EQ(flow.carry, U"brown fox jumps over");
}

TEST_F(WordWrapTest, RightToLeftTextEndsAtTheRightEdgeAfterTheNumberColumn) {
    options.lineNumbers = true;
    ctx.rules.direction = LineDirection::rightToLeft;
    fill("abc de\n");
    const std::vector<RecordedCall> calls = device.calls();
    std::vector<std::pair<std::u32string, int64_t>> placed;
    int32_t alignment = TA_LEFT;
    for (const RecordedCall& call : calls) {
        if (call.op == "setTextAlignment")
            alignment = static_cast<int32_t>(call.args[0]);
        if (call.op == "charStringAt")
            placed.emplace_back(call.text, alignment == TA_RIGHT ? -call.args[0] : call.args[0]);
    }
    // The number at the left edge; the text right-aligned (negative: TA_RIGHT) at the edge.
    EXPECT_EQ(placed, (std::vector<std::pair<std::u32string, int64_t>>{{U"    1 ", 0},
                                                                       {U"abc de", -kWidth}}));
}

TEST_F(WordWrapTest, RightToLeftBrokenLineHasItsMarkAfterTheNumberColumn) {
    options.lineNumbers = true;
    ctx.rules.direction = LineDirection::rightToLeft;
    fill("one two three\n");
    std::vector<std::pair<std::u32string, int64_t>> placed;
    for (const RecordedCall& call : device.callsNamed("charStringAt"))
        placed.emplace_back(call.text, call.args[0]);
    // The mark's left edge where the six characters of the number column end (6 x 175.5).
    EXPECT_EQ(placed, (std::vector<std::pair<std::u32string, int64_t>>{{U"    1 ", 0},
                                                                       {U"one ", kWidth},
                                                                       {U"\u21AA", 1053},
                                                                       {U"      ", 0},
                                                                       {U"two ", kWidth},
                                                                       {U"\u21AA", 1053},
                                                                       {U"      ", 0},
                                                                       {U"three", kWidth}}));
}

}  // namespace
}  // namespace quillet
