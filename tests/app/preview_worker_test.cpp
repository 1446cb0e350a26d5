// The preview's worker thread on its own: new settings stop the layout under way, the sheet
// the window shows is drawn at its resolution once laid out and again, final, after the
// count, and a file that cannot be read is reported. Named for the ThreadSanitizer run.
#include "app/preview_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "print/job_request.h"
#include "print/page_geometry.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;
using testing::writeWholeFile;

// What the worker reports, kept for the test's thread.
class Reports {
public:
    void add(PreviewReport report) {
        {
            const std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
        }
        changed_.notify_all();
    }

    // Waits (a bounded time) for a report that satisfies wanted; its index, or -1.
    template <typename Wanted>
    int waitFor(Wanted wanted) {
        std::unique_lock lock(mutex_);
        int found = -1;
        changed_.wait_for(lock, 60s, [&] {
            for (std::size_t i = 0; i < reports_.size(); ++i) {
                if (wanted(reports_[i])) {
                    found = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    std::vector<PreviewReport> all() {
        const std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PreviewReport> reports_;
};

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// What the dialog hands the worker: the worker builds and checks the job itself.
JobRequest previewRequest(const std::string& path) {
    JobRequest request;
    request.form = makeForm("A4", 210, 297, 5, 5, 205, 292);
    request.form.flAttributes = HCAPS_CURRENT;
    request.path = path;
    request.settings.layout.oneSided = true;
    request.settings.layout.titleSpec = "r{Page %p/%P}";
    request.settings.font.attrs = makeOutlineFattrs("Courier");
    request.settings.font.pointSize = 10 * 65536;
    request.margins = MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"};
    return request;
}

TEST(PreviewWorkerThreads, NewSettingsReplaceTheLayoutAndTheShownSheetIsDrawnFinal) {
    TempFolder folder;
    writeWholeFile(folder.file("long.txt"), numberedLines(2000000));
    writeWholeFile(folder.file("short.txt"), numberedLines(150));
    Reports reports;
    {
        PreviewWorker worker([&](PreviewReport r) { reports.add(std::move(r)); });
        worker.show(1, 2.0);
        worker.layOut(1, previewRequest(folder.file("long.txt")));
        // The long file's layout is under way (its shown sheet drawn) when new settings come.
        ASSERT_GE(reports.waitFor([](const PreviewReport& r) { return r.generation == 1; }), 0);
        worker.layOut(2, previewRequest(folder.file("short.txt")));

        const int drawn = reports.waitFor(
            [](const PreviewReport& r) { return r.generation == 2 && r.final && r.sheet == 1; });
        ASSERT_GE(drawn, 0) << "the shown sheet of the latest settings was never drawn final";
        const PreviewReport report = reports.all()[static_cast<std::size_t>(drawn)];
        EXPECT_TRUE(report.complete);
        EXPECT_TRUE(report.error.empty()) << report.error;
        EXPECT_GE(report.pagesKnown, 3);  // 150 lines of 10 points take more than two pages
        EXPECT_EQ(report.sheetsKnown, report.pagesKnown);
        // A4 at 2 pixels a millimetre, give or take the rounding of a pixel.
        EXPECT_NEAR(report.picture.width, 420, 1);
        EXPECT_NEAR(report.picture.height, 594, 1);
        EXPECT_EQ(report.pixelsPerMm, 2.0);

        // Another sheet at another resolution, from the same layout.
        worker.show(0, 1.0);
        const int again = reports.waitFor(
            [](const PreviewReport& r) { return r.generation == 2 && r.final && r.sheet == 0; });
        ASSERT_GE(again, 0);
        EXPECT_NEAR(reports.all()[static_cast<std::size_t>(again)].picture.width, 210, 1);
    }
    // The first settings were replaced before their layout ended: none of their reports is
    // complete, and none comes after the latest settings' first.
    const std::vector<PreviewReport> all = reports.all();
    bool latestSeen = false;
    for (const PreviewReport& r : all) {
        latestSeen |= r.generation == 2;
        if (r.generation == 1) {
            EXPECT_FALSE(r.complete);
            EXPECT_FALSE(latestSeen) << "a report of replaced settings after the new ones";
        }
    }
}

TEST(PreviewWorkerThreads, AFileThatCannotBeReadIsReported) {
    Reports reports;
    PreviewWorker worker([&](PreviewReport r) { reports.add(std::move(r)); });
    worker.layOut(7, previewRequest("/nonexistent/quillet/preview.txt"));
    const int failed = reports.waitFor(
        [](const PreviewReport& r) { return r.generation == 7 && !r.error.empty(); });
    ASSERT_GE(failed, 0);
    EXPECT_FALSE(reports.all()[static_cast<std::size_t>(failed)].sheet.has_value());
}

}  // namespace
}  // namespace quillet
