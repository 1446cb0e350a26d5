#include "print/autosize.h"

#include <gtest/gtest.h>

#include "job_fixture.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::TempFile;

struct AutoSizeCase {
    const char* name;
    int lineLength;
    bool oneSided;
    bool numbered;
    float xRight;  // page area's right edge; left edge 1000
    int32_t expected;
    std::string character = "m";
};

// Every character advances 0.6 em; a point is 35.1 page units. One-sided column:
// (xLeft + 300 .. xRight - 300); two-sided: the left page, ending 550 before the middle.
TEST(AutoSize, FindsTheLargestSizeAtWhichEveryLineFits) {
    const AutoSizeCase cases[] = {
        {"short lines fit at 24", 20, true, false, 19000, 24},
        {"80 columns need 10 points", 80, true, false, 19000, 10},
        {"numbering lowers the size", 80, true, true, 19000, 9},
        {"two-sided uses the left page", 80, false, false, 19000, 4},
        // 80 x 0.6 x 351 = 16848: a column exactly that wide accepts 10 points
        {"exact width fits", 80, true, false, 1000 + 600 + 16848, 10},
        {"one unit less does not", 80, true, false, 1000 + 600 + 16847, 9},
        // 200 x 0.6 x 35.1 x 4 <= 17400: a UTF-8 line counts characters, not bytes
        {"200 ASCII characters", 200, true, false, 19000, 4},
        {"200 two-byte characters", 200, true, false, 19000, 4, "\xD0\x96"},
        {"200 four-byte characters", 200, true, false, 19000, 4, "\xF0\x9F\xA7\xAA"},
    };
    for (const AutoSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        for (int i = 0; i < c.lineLength; ++i)
            line += c.character;
        TempFile file("short\n" + line + "\nlast line without newline");
        JobFixture f(file.path(), c.oneSided);
        f.job.layout.lineNumbers = c.numbered;
        f.job.geometry.normal.xRight = c.xRight;
        const AutoSizeResult outcome = runAutoSize(f.job, f.device);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(*outcome, c.expected);
        EXPECT_EQ(f.job.font.pointSize, 10 * 65536) << "the job is only measured, not changed";
    }
}

// Lines are measured as they print: tabs as the blanks up to their stop, and the text on
// each side of a form feed as a line of its own.
TEST(AutoSize, MeasuresExpandedTabsAndFormFeedPiecesLikeTheRenderer) {
    struct Case {
        const char* name;
        std::string text;
        ListingOptions listing;
        std::string sameAs;  // a file without tabs or form feeds that needs the same size
    };
    const std::string m80(80, 'm');
    std::string colouredM80;
    for (std::size_t i = 0; i < m80.size(); ++i)
        colouredM80 += "\x1b[3" + std::to_string(i % 8) + "mm";
    const Case cases[] = {
        {"tabs off print one symbol each", "\t\t\t\t\t\t\t\t\t\tmm\n", {}, "mmmmmmmmmmmm\n"},
        {"tabs at 8", "\t\t\t\t\t\t\t\t\t\tmm\n", {8, false, "", ""}, std::string(82, 'm')},
        {"tabs at 4 after text", "mm\t\t\tmm\n", {4, false, "", ""}, "mmmmmmmmmmmmmm\n"},
        {"form feed splits", m80 + "\f" + m80 + "\n", {0, true, "", ""}, m80 + "\n"},
        {"form feed off is a character", m80 + "\f" + m80 + "\n", {}, m80 + "m" + m80 + "\n"},
        {"terminal colours count what prints",
         colouredM80 + "\x1b]8;;https://example.org\x07m\n",
         {0, false, "", "", TerminalColours::on},
         m80 + "m\n"},
        {"terminal colours off print each escape",
         colouredM80 + "\n",
         {},
         std::string(m80.size() + 4 * m80.size(), 'm') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.text), plain(c.sameAs);
        JobFixture f(file.path()), g(plain.path());
        f.job.listing = c.listing;
        const auto measured = runAutoSize(f.job, f.device);
        const auto reference = runAutoSize(g.job, g.device);
        ASSERT_TRUE(measured.ok() && reference.ok()) << measured.error() << reference.error();
        EXPECT_EQ(*measured, *reference);
    }
}

TEST(AutoSize, TwoSidedNeverGivesALargerSizeThanOneSided) {
    TempFile file(std::string(50, 'a') + "\n" + std::string(70, 'b') + "\n");
    JobFixture one(file.path(), true), two(file.path(), false);
    const auto a = runAutoSize(one.job, one.device);
    const auto b = runAutoSize(two.job, two.device);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_LE(*b, *a);
}

TEST(AutoSize, AbandonsItsDocumentAndDrawsNothing) {
    TempFile file("text\n");
    JobFixture f(file.path());
    ASSERT_TRUE(runAutoSize(f.job, f.device).ok());
    ASSERT_EQ(f.device.count("startDocument"), 1u);
    EXPECT_EQ(f.device.callsNamed("startDocument")[0].text, U"AutoSize");
    EXPECT_EQ(f.device.count("abortDocument"), 1u);
    EXPECT_EQ(f.device.count("charStringAt"), 0u);
    EXPECT_EQ(f.device.count("newFrame"), 0u);
}

TEST(AutoSize, StopsAtOnePointAndReportsALineThatNeverFits) {
    TempFile file("fits\n" + std::string(200, 'W') + "\n");
    JobFixture f(file.path());
    f.job.geometry.normal.xRight = 1000 + 600 + 100;  // a column 100 units wide
    f.job.font.pointSize = 11 * 65536;
    const auto outcome = runAutoSize(f.job, f.device);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().find("Line 2"), std::string::npos);
    EXPECT_EQ(f.job.font.pointSize, 11 * 65536);  // the size the user had is kept
}

TEST(AutoSize, ReportsAFileThatCannotBeOpened) {
    JobFixture f("/nonexistent/quillet/autosize.txt");
    const auto outcome = runAutoSize(f.job, f.device);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(f.device.count("startDocument"), 0u);
}

}  // namespace
}  // namespace quillet
