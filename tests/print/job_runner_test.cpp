#include "print/job_runner.h"

#include <gtest/gtest.h>
#include <array>

#include "job_fixture.h"
#include "print/autosize.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::numberedLines;
using testing::TempFile;

struct Results {
    int32_t pages = 0;
    int32_t points = 0;
    bool operator==(const Results&) const = default;
};

// -1 for a job that did not print, or an AutoSize that found no size.
int32_t pagesOf(const JobResult& printed) {
    return printed.ok() ? printed->pageCount : -1;
}
int32_t pointsOf(const AutoSizeResult& fitted) {
    return fitted.ok() ? *fitted : -1;
}

Results runBoth(JobSnapshot snapshot, const std::string& path) {
    JobFixture printing(path), fitting(path);
    printing.job = snapshot;
    fitting.job = snapshot;
    Results r;
    r.pages = pagesOf(printing.run());
    r.points = pointsOf(runAutoSize(fitting.job, fitting.device));
    return r;
}

// Print jobs and AutoSize runs at the same time, each on its own snapshot and device: every
// job gives what it gives alone. (That a job's snapshot is taken when its command starts is
// tested in the dialog itself: JobThreads.EditsAfterPrintDoNotReachTheRunningJob.)
TEST(JobRunnerThreads, ConcurrentJobsOnTheirOwnSnapshotsDoNotInterfere) {
    TempFile file(numberedLines(400, 70));
    std::array<JobSnapshot, 3> snapshots;
    JobSnapshot dialogState = JobFixture(file.path()).job;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        dialogState.layout.oneSided = i % 2 == 0;
        dialogState.layout.lineNumbers = i == 2;
        dialogState.font.pointSize = static_cast<int32_t>(8 + 2 * i) * 65536;
        snapshots[i] = dialogState;
    }
    std::array<Results, 3> alone, together;
    for (std::size_t i = 0; i < snapshots.size(); ++i)
        alone[i] = runBoth(snapshots[i], file.path());

    JobRunner runner;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        runner.start([&, i, snapshot = snapshots[i]] {
            JobFixture f(file.path());
            f.job = snapshot;
            together[i].pages = pagesOf(f.run());
        });
        runner.start([&, i, snapshot = snapshots[i]]() mutable {
            JobFixture f(file.path());
            f.job = snapshot;
            together[i].points = pointsOf(runAutoSize(f.job, f.device));
        });
    }
    runner.waitAll();
    EXPECT_EQ(runner.running(), 0u);
    EXPECT_EQ(together, alone);
    EXPECT_NE(alone[0], alone[1]);
}

}  // namespace
}  // namespace quillet
