// What the renderer tells a device that keeps structure: where each line of the file
// begins, which drawn characters are its prefix, what a tab's blanks stand for, and the form
// feeds it draws nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "render/line_text.h"
#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// The marks and the text drawn, in order, as short lines.
class MarkingDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The marks and the drawing calls go into one log, so a test checks their order as well as
    // their content.
    void beginSourceLine() override { log.push_back("line"); }
    // Writes one entry for a reading: the prefix length in characters, then each stand as
    // place+length=text. "text 0 [1+2=\t]" means no prefix, and two drawn characters from place 1
    // that stand for one tab. An empty text after the "=" is a stand that adds nothing, as when
    // the rest of a cut tab starts the next output line.
    void markLineText(const LineTextReading& reading) override {
        std::string entry = "text " + std::to_string(reading.prefix);
        for (const TextStand& stand : reading.stands)
            entry += " [" + std::to_string(stand.at) + "+" + std::to_string(stand.length) + "=" +
                     encodeUtf8(stand.text) + "]";
        log.push_back(entry);
    }
    void addUndrawnText(std::u32string_view text) override {
        log.push_back("undrawn " + encodeUtf8(text));
    }
    // The base class still records the call; the log entry leaves out the position, so the
    // expected logs hold text only.
    void charStringAt(POINTL point, std::u32string_view text) override {
        RecordingDevice::charStringAt(point, text);
        log.push_back("draw " + encodeUtf8(text));
    }
    std::vector<std::string> log;
};

// One file with the settings to draw it under, and the exact log expected from a single area.
struct Case {
    const char* name;
    std::string file;
    bool numbers, wrap;
    int tabWidth;
    bool formFeeds;
    // Chosen to set where lines wrap: 175 * 10 + 100 = 1850 holds ten characters, six of them the
    // number prefix, so "abcdefghij" falls into abcd, efgh and ij. 175 * 3 + 100 = 625 holds
    // three, which cuts a tab's three blanks into two and one.
    int32_t width;  // of the area, in page units (a character is 175.5)
    std::vector<std::string> log;
};

const Case kCases[] = {
    {"numbered lines: the number is the prefix",
     "ab\ncd\n",
     true,
     false,
     0,
     false,
     20000,
     {"line", "text 6", "draw     1 ab", "line", "text 6", "draw     2 cd"}},
    {"plain lines have no prefix",
     "ab\n\ncd\n",
     false,
     false,
     0,
     false,
     20000,
     {"line", "text 0", "draw ab", "line", "text 0", "draw ", "line", "text 0", "draw cd"}},
    {"a wrapped line is one line; its continuation blanks are a prefix",
     "abcdefghij\n",
     true,
     true,
     0,
     false,
     175 * 10 + 100,
     {"line", "text 6", "draw     1 abcd", "text 6", "draw       efgh", "text 6", "draw       ij"}},
    {"a tab's blanks stand for the tab; a cut keeps it with the first part",
     "a\tbcdefghi\n",
     false,
     true,
     4,
     false,
     175 * 3 + 100,
     {"line", "text 0 [1+2=\t]", "draw a  ", "text 0 [0+1=]", "draw  bc", "text 0", "draw def",
      "text 0", "draw ghi"}},
    {"a tab shown as its symbol stands for the tab",
     "a\tb\n",
     false,
     false,
     0,
     false,
     20000,
     {"line", "text 0 [1+1=\t]", "draw a\u25CBb"}},
    {"a form feed that breaks the page is drawn nowhere",
     "a\fb\n",
     false,
     false,
     0,
     true,
     20000,
     {"line", "text 0", "draw a", "undrawn \f"}},
    {"a line of a form feed alone still begins",
     "a\n\f\nb\n",
     false,
     false,
     0,
     true,
     20000,
     {"line", "text 0", "draw a", "line", "undrawn \f"}},
};

TEST(StructureMarks, TheRendererMarksLinesPrefixesAndStands) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeWholeFile(folder.file("input.txt"), c.file);
        Expected<LineReader> reader = LineReader::open(folder.file("input.txt"));
        ASSERT_TRUE(reader.ok()) << reader.error();
        FixedPitchMetrics metrics{0.5, 0.2};
        // A new device for each case, so that its log starts empty.
        MarkingDevice device({20000, 28000}, metrics);
        JobLayout layout{};
        layout.oneSided = 1;
        layout.lineNumbers = c.numbers ? 1 : 0;
        layout.wrapLines = c.wrap ? 1 : 0;
        JobFont font;
        font.attrs = makeOutlineFattrs("Courier");
        font.pointSize = 10 << 16;
        TextFlow flow;
        // A tab width of 0 has the tab drawn as one symbol instead of blanks; the form feed flag
        // decides whether a form feed ends the page.
        RenderContext ctx{device, layout, font, flow, nullptr, {c.tabWidth, c.formFeeds}};
        // Called once per case, so what follows a page break stays out of the log: "a\fb" ends at
        // the undrawn form feed and b is never drawn.
        fillTextArea(ctx, 0, 2000, c.width, 10000, *reader, false);
        EXPECT_EQ(device.log, c.log);
    }
}

// A line read in pieces (255 characters each) prints as several, but is one line of the
// file; the counting pass says nothing, and a line the pass skipped begins where it is
// first drawn.
TEST(StructureMarks, PiecesAreOneLineAndCountingMarksNothing) {
    TempFolder folder;
    // 600 characters are read as pieces of 255, 255 and 90, which gives three drawn lines for the
    // first line of the file and one for "short".
    writeWholeFile(folder.file("input.txt"), std::string(600, 'x') + "\nshort\n");
    FixedPitchMetrics metrics{0.5, 0.2};
    MarkingDevice device({20000, 28000}, metrics);
    JobLayout layout{};
    layout.oneSided = 1;
    layout.lineNumbers = 1;
    JobFont font;
    font.attrs = makeOutlineFattrs("Courier");
    font.pointSize = 10 << 16;

    Expected<LineReader> counted = LineReader::open(folder.file("input.txt"));
    ASSERT_TRUE(counted.ok());
    // The counting pass has its own flow and reader, so the drawing pass below starts at the top
    // of the file with nothing carried over.
    TextFlow countingFlow;
    RenderContext counting{device, layout, font, countingFlow};
    fillTextArea(counting, 0, 2000, 20000, 10000, *counted, true);
    EXPECT_TRUE(device.log.empty());

    Expected<LineReader> reader = LineReader::open(folder.file("input.txt"));
    ASSERT_TRUE(reader.ok());
    TextFlow flow;
    RenderContext ctx{device, layout, font, flow};
    fillTextArea(ctx, 0, 2000, 20000, 10000, *reader, false);
    std::vector<std::string> lines;
    for (const std::string& entry : device.log) {
        // Drops the "text" entries and keeps nine characters of the rest: "draw " and the first
        // four of the prefix, which are blanks even before a one-digit number. The comparison then
        // shows only where lines begin and how many draws follow each.
        if (entry == "line" || entry.starts_with("draw"))
            lines.push_back(entry.substr(0, 9));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"line", "draw     ", "draw     ", "draw     ",
                                               "line", "draw     "}));
}

// Stands are noted where the laid-out characters stand for others, at their places: a tab's
// blanks, a tab or form feed shown as its symbol.
TEST(StructureMarks, LineCharactersNoteTheirStands) {
    // The column is where the bytes start on the output line, which decides how far a first tab
    // reaches.
    struct StandCase {
        std::string bytes;
        LineRules rules;
        std::size_t column;
        std::vector<TextStand> stands;
    };
    // Places and lengths count characters laid out, not bytes: "café" is five bytes but its tab
    // stands at 4. With a width of 4 and a start at column 2, the first tab fills two blanks up to
    // column 4 and the second a full four, hence {0, 2} and {2, 4}.
    const StandCase cases[] = {
        {"a\tb", {8, false}, 0, {{1, 7, U"\t"}}},
        {"\t\tx", {4, false}, 2, {{0, 2, U"\t"}, {2, 4, U"\t"}}},
        {"a\tb", {0, false}, 0, {{1, 1, U"\t"}}},
        {"\f\x01\x1b\x7f", {0, false}, 0, {{0, 1, U"\f"}}},  // other controls read as shown
        {"caf\xc3\xa9\tz", {4, false}, 0, {{4, 4, U"\t"}}},
        {"a\fb", {0, true}, 0, {}},  // a page break is no stand: the renderer passes it
        {"plain", {8, false}, 0, {}},
    };
    for (const StandCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::u32string out;
        std::vector<TextStand> stands;
        std::size_t column = c.column;
        appendLineCharacters(c.bytes, c.rules, column, out, &stands);
        // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(stands.size(), c.stands.size());
        for (std::size_t i = 0; i < stands.size(); ++i) {
            EXPECT_EQ(stands[i].at, c.stands[i].at);
            EXPECT_EQ(stands[i].length, c.stands[i].length);
            EXPECT_EQ(stands[i].text, c.stands[i].text);
        }
        std::u32string styledOut;
        std::vector<uint8_t> styles;
        std::vector<TextStand> styledStands;
        // Set back to the case's start, so that the styled call lays its tabs out from the same
        // column as the plain one.
        column = c.column;
        // Takes one style for each byte; styling must change neither the characters laid out nor
        // the number of stands.
        appendStyledLineCharacters(c.bytes, std::vector<uint8_t>(c.bytes.size(), 1), c.rules,
                                   column, styledOut, styles, &styledStands);
        EXPECT_EQ(styledOut, out);
        EXPECT_EQ(styledStands.size(), stands.size());
    }
}

}  // namespace
}  // namespace quillet
