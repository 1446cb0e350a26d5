// Stopping a job: its token, the sheet count check, and what a stopped job leaves.
#include <gtest/gtest.h>

#include "base/cancel_token.h"
#include "job_fixture.h"
#include "print/autosize.h"
#include "print/print_job.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::kLinesPerBody;
using testing::kLinesPerColumn;
using testing::numberedLines;
using testing::TempFile;

// One row: when to cancel and what must have been drawn by then. newFrames is one less than the
// sides of paper begun, or 0 if none was, because the first needs no newFrame call.
struct CancelCase {
    const char* name;
    bool oneSided;
    JobProgress::Phase phase;  // the report on which the token is set
    int32_t atPage;
    int32_t pagesPrinted;
    std::size_t newFrames;
};

// Five pages one-sided, five pages on three sheets two-sided.
TEST(JobCancel, StopsAtTheNextPageOrSheetAndAbortsTheDocument) {
    // A two-sided job stops between sheets, not pages: cancelled on page 3, it still prints page
    // 4, which shares the second sheet, giving 4 pages and one newFrame.
    const CancelCase cases[] = {
        {"while counting", true, JobProgress::Phase::counting, 2, 0, 0},
        {"on the first printed page", true, JobProgress::Phase::printing, 1, 1, 0},
        {"on page 3 of 5", true, JobProgress::Phase::printing, 3, 3, 2},
        {"on the last page: nothing left to stop", true, JobProgress::Phase::printing, 5, 5, 4},
        {"two-sided, on the second sheet", false, JobProgress::Phase::printing, 3, 4, 1},
        {"two-sided, while counting", false, JobProgress::Phase::counting, 3, 0, 0},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Four full pages and three lines more make five pages: 71 * 4 + 3 = 287 lines one-sided,
        // 72 * 4 + 3 = 291 two-sided.
        const int lines = c.oneSided ? kLinesPerBody * 4 + 3 : kLinesPerColumn * 4 + 3;
        TempFile file(numberedLines(lines));
        JobFixture f(file.path(), c.oneSided);
        CancelToken token;
        JobControl control;
        control.cancel = &token;
        // Cancelling from inside the progress report fixes the moment exactly, with no second
        // thread or timing involved.
        control.progress = [&](const JobProgress& p) {
            if (p.phase == c.phase && p.page == c.atPage)
                token.cancel();
        };
        const JobResult outcome = runPrintJob(f.job, f.device, f.clock, control);
        // On the last page the token comes too late to stop anything, so the job counts as
        // finished and not as cancelled.
        const bool finished = c.atPage == 5 && c.phase == JobProgress::Phase::printing;
        EXPECT_EQ(outcome.ok(), finished);
        EXPECT_EQ(outcome.cancelled(), !finished);
        // Cancelling is a separate outcome from failing: ok() is false, yet there is no error
        // text.
        EXPECT_TRUE(outcome.error().empty()) << outcome.error();
        // The counts stay readable through the arrow even when the job was cancelled.
        EXPECT_EQ(outcome->pagesPrinted, c.pagesPrinted);
        EXPECT_EQ(f.device.count("newFrame"), c.newFrames);
        EXPECT_EQ(f.device.count("abortDocument"), finished ? 0u : 1u);
        // A cancelled job ends its document as well, so abortDocument comes in addition to
        // endDocument.
        EXPECT_EQ(f.device.count("endDocument"), 1u);
        if (c.phase == JobProgress::Phase::counting) {
            EXPECT_EQ(f.device.count("charStringAt"), 0u);
        }
    }
}

// Although nothing is drawn, the document is still aborted, as it is for a job stopped halfway.
TEST(JobCancel, ATokenCancelledBeforeTheStartDrawsNothing) {
    TempFile file(numberedLines(10));
    JobFixture f(file.path());
    CancelToken token;
    token.cancel();
    JobControl control;
    control.cancel = &token;
    const JobResult outcome = runPrintJob(f.job, f.device, f.clock, control);
    EXPECT_TRUE(outcome.cancelled());
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(f.device.count("charStringAt"), 0u);
    EXPECT_EQ(f.device.count("abortDocument"), 1u);
}

struct SheetCase {
    int lines;
    bool oneSided;
    int32_t sheets;
};

// The check is asked before drawing begins, and a refusal gives the same outcome as a cancelled
// token, with the sheet count still filled in.
TEST(JobCancel, SheetCountCheckSeesTheSheetsAndMayDecline) {
    const SheetCase cases[] = {
        {5, true, 1},
        {kLinesPerBody * 2 + 1, true, 3},
        {5, false, 1},
        {kLinesPerColumn * 3 + 1, false, 2},  // four pages on two sheets
        {kLinesPerColumn * 4 + 1, false, 3},  // five pages: the last sheet half used
    };
    for (const SheetCase& c : cases) {
        for (const bool accept : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << c.lines << " lines, oneSided " << c.oneSided << ", accept " << accept);
            TempFile file(numberedLines(c.lines));
            JobFixture f(file.path(), c.oneSided);
            // Both start at -1, which is no valid count, so a callback that was never called can
            // be told from one that reported a number.
            int32_t asked = -1;
            int32_t reportedSheets = -1;
            JobControl control;
            control.checkSheets = [&](int32_t sheets) {
                asked = sheets;
                return accept;
            };
            control.progress = [&](const JobProgress& p) {
                if (p.phase == JobProgress::Phase::printing)
                    reportedSheets = p.sheetCount;
            };
            const JobResult outcome = runPrintJob(f.job, f.device, f.clock, control);
            EXPECT_EQ(asked, c.sheets);
            EXPECT_EQ(outcome->sheetCount, c.sheets);
            EXPECT_EQ(outcome.ok(), accept);
            EXPECT_EQ(outcome.cancelled(), !accept);
            // After a refusal no printing report may arrive, so the value must still be -1.
            EXPECT_EQ(reportedSheets, accept ? c.sheets : -1);
            EXPECT_EQ(f.device.count("charStringAt") > 0, accept);
        }
    }
}

TEST(JobCancel, CutLinesAreCountedOnlyWhenWrappingIsOff) {
    // About 82 characters fit the fixture's column at 10 points; 200 do not.
    const std::string text = std::string(200, 'a') + "\nshort\n" + std::string(200, 'b') + "\n" +
                             std::string(300, 'c') + "\n";
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap on" : "wrap off");
        TempFile file(text);
        JobFixture f(file.path());
        f.job.layout.wrapLines = wrap ? 1 : 0;
        const JobResult outcome = f.run();
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        // Counts source lines, not lost pieces: the two of 200 characters and the one of 300 give
        // 3, and "short" adds nothing.
        EXPECT_EQ(outcome->cutLines, wrap ? 0 : 3);
    }
}

TEST(JobCancel, CancelledAutoSizeKeepsTheOldSize) {
    TempFile file("short lines fit at 24 points\n");
    JobFixture f(file.path());
    // Sizes are held in 1/65536 of a point. 11 differs from the 24 that fits, so a size written
    // despite the cancel would show.
    f.job.font.pointSize = 11 * 65536;
    CancelToken token;
    token.cancel();
    const AutoSizeResult outcome =
        runAutoSize(f.job, f.device, &token);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.cancelled());
    EXPECT_EQ(f.job.font.pointSize, 11 * 65536);
    // Checked before the second run, which records on the same device.
    EXPECT_EQ(f.device.count("abortDocument"), 1u);

    // The same job and device are used again, so a cancelled run must leave both usable. The
    // result is in whole points.
    CancelToken idle;
    const AutoSizeResult fitted =
        runAutoSize(f.job, f.device, &idle);
    EXPECT_TRUE(fitted.ok());
    EXPECT_FALSE(fitted.cancelled());
    EXPECT_EQ(*fitted, 24);
}

}  // namespace
}  // namespace quillet
