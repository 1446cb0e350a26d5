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
    };
    for (const AutoSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file("short\n" + std::string(static_cast<std::size_t>(c.lineLength), 'm') +
                      "\nlast line without newline");
        JobFixture f(file.path(), c.oneSided);
        f.job.options.lineNumbers = c.numbered;
        f.job.geometry.normal.xRight = c.xRight;
        const AutoSizeOutcome outcome =
            runAutoSize(f.job.options, f.job.fontinfo, f.job.geometry, f.device);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.points, c.expected);
        EXPECT_EQ(f.job.fontinfo.fxPointSize, c.expected * 65536);
    }
}

TEST(AutoSize, TwoSidedNeverGivesALargerSizeThanOneSided) {
    TempFile file(std::string(50, 'a') + "\n" + std::string(70, 'b') + "\n");
    JobFixture one(file.path(), true), two(file.path(), false);
    const auto a = runAutoSize(one.job.options, one.job.fontinfo, one.job.geometry, one.device);
    const auto b = runAutoSize(two.job.options, two.job.fontinfo, two.job.geometry, two.device);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_LE(b.points, a.points);
}

TEST(AutoSize, AbandonsItsDocumentAndDrawsNothing) {
    TempFile file("text\n");
    JobFixture f(file.path());
    ASSERT_TRUE(runAutoSize(f.job.options, f.job.fontinfo, f.job.geometry, f.device).ok);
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
    f.job.fontinfo.fxPointSize = 11 * 65536;
    const auto outcome = runAutoSize(f.job.options, f.job.fontinfo, f.job.geometry, f.device);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("Line 2"), std::string::npos);
    EXPECT_EQ(f.job.fontinfo.fxPointSize, 11 * 65536);  // the size the user had is kept
}

TEST(AutoSize, ReportsAFileThatCannotBeOpened) {
    JobFixture f("/nonexistent/quillet/autosize.txt");
    const auto outcome = runAutoSize(f.job.options, f.job.fontinfo, f.job.geometry, f.device);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(f.device.count("startDocument"), 0u);
}

}  // namespace
}  // namespace quillet
