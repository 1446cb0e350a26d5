/*
 * Runs whole print jobs on short temporary text files and judges them by the calls a recording
 * device collected, so no printer or PDF renderer is involved. A job passes over its file twice,
 * first to count pages and then to print, and many checks rest on both passes agreeing. The
 * helpers at the top turn the raw call list into two views that ignore drawing order: the strings
 * drawn and the shapes painted. The later tests break something on purpose, either the input, the
 * device in mid-job or the file between the passes, and look at the error text, the abort count
 * and the notice.
 */
#include "print/print_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "device/text_codec.h"
#include "job_fixture.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::kLinesPerBody;
using testing::kLinesPerColumn;
using testing::numberedLines;
using testing::TempFile;

// Gives one UTF-8 string per charStringAt call, in drawing order and with repeats kept, so a label
// drawn in two calls would appear as two entries.
std::vector<std::string> drawnTexts(const RecordingDevice& device) {
    std::vector<std::string> texts;
    for (const RecordedCall& c : device.callsNamed("charStringAt"))
        texts.push_back(encodeUtf8(c.text));
    return texts;
}

// Matches whole strings, not parts: looking for "Page 1/1" does not find "Page 1/10".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One painted path as it shows on paper: the page it is on (counted by frames), the corners
// it joins and whether it was filled or stroked.
struct PaintedShape {
    int page = 1;
    // Pairs sort by x first, so the first and last elements hold the smallest and largest x;
    // left() and right() depend on that. A set also drops the repeated point that closes an
    // outline.
    std::set<std::pair<int32_t, int32_t>> corners;
    bool filled = false;
    // Compares members in declaration order, page, corners, then filled, which sorts shapes page
    // by page and puts a stroked box just before the same box filled.
    auto operator<=>(const PaintedShape&) const = default;
    int32_t left() const { return corners.empty() ? 0 : corners.begin()->first; }
    int32_t right() const { return corners.empty() ? 0 : corners.rbegin()->first; }
};

// The order of the four corners here is free because they land in a set; the order of the three
// members is not, as this is aggregate initialisation.
PaintedShape box(int page, int32_t left, int32_t bottom, int32_t right, int32_t top, bool filled) {
    return {page, {{left, bottom}, {left, top}, {right, top}, {right, bottom}}, filled};
}

std::ostream& operator<<(std::ostream& out, const PaintedShape& s) {
    out << "page " << s.page << (s.filled ? " fill" : " stroke");
    for (const auto& [x, y] : s.corners)
        out << " " << x << "," << y;
    return out;
}

// Every painted path of the job, sorted: how the drawing calls are ordered, where an outline
// starts or how it is split into polylines does not matter, only what is painted where.
std::vector<PaintedShape> paintedShapes(const RecordingDevice& device) {
    std::vector<PaintedShape> shapes;
    // One path is carried through the whole walk: its page number must survive from shape to
    // shape, while beginPath resets only the corners. Counting starts at 1 because the first page
    // comes without a newFrame call.
    PaintedShape path;
    for (const RecordedCall& c : device.calls()) {
        if (c.op == "newFrame") {
            ++path.page;
        } else if (c.op == "beginPath") {
            path.corners.clear();
        } else if (c.op == "polyLine") {
            for (const POINTL& p : c.points)
                path.corners.insert({p.x, p.y});
        } else if ((c.op == "fillPath" || c.op == "strokePath") && !path.corners.empty()) {
            path.filled = c.op == "fillPath";
            shapes.push_back(path);
        }
    }
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

// In the one-sided layout newFrames is pages - 1; with two pages to a sheet it is the number of
// sheets - 1, so 5 pages need 3 sheets and 2 new frames.
struct PageCase {
    int lines;
    bool oneSided;
    int pages;
    std::size_t newFrames;
};

TEST(PrintJob, PageCountAndNewFramesForBothLayouts) {
    // A one-sided body holds 71 lines and a two-sided column 72. So 71 * 2 + 5 = 147 lines give 3
    // pages, 71 * 3 = 213 give 4, and 72 * 3 + 1 = 217 give 4 columns on 2 sheets.
    const PageCase cases[] = {
        {0, true, 1, 0},  // empty file: one page
        {5, true, 1, 0},
        {kLinesPerBody * 2 + 5, true, 3, 2},
        {kLinesPerBody * 3, true, 4, 3},  // exactly full: one more, empty page
        {0, false, 1, 0},
        {kLinesPerColumn * 3 + 1, false, 4, 1},  // even page count: both halves of the last sheet
        {kLinesPerColumn * 4 + 1, false, 5, 2},  // odd page count
        {kLinesPerColumn * 2, false, 3, 1},      // exactly full columns
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines, oneSided " << c.oneSided);
        TempFile file(numberedLines(c.lines));
        JobFixture f(file.path(), c.oneSided);
        const JobResult outcome = f.run();
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome->pageCount, c.pages);
        EXPECT_EQ(f.device.count("newFrame"), c.newFrames);
        EXPECT_EQ(f.device.count("startDocument"), 1u);
        EXPECT_EQ(f.device.count("endDocument"), 1u);
        EXPECT_EQ(f.device.count("abortDocument"), 0u);
        const auto texts = drawnTexts(f.device);
        const std::string total = std::to_string(c.pages);
        for (int page = 1; page <= c.pages; ++page)
            EXPECT_TRUE(contains(texts, "Page " + std::to_string(page) + "/" + total)) << page;
        // The loop above would also pass if a page too many were printed, so the label after the
        // last one must be absent.
        EXPECT_FALSE(contains(texts, "Page " + std::to_string(c.pages + 1) + "/" + total));
    }
}

TEST(PrintJob, EmptyTwoSidedSheetDrawsOnlyTheLeftHalf) {
    TempFile file("");
    JobFixture f(file.path(), false);
    f.job.layout.bottomEnabled = 1;
    ASSERT_TRUE(f.run().ok());
    // left frame, left title box, left bottom box; nothing right of the midpoint
    const std::vector<PaintedShape> shapes = paintedShapes(f.device);
    // Only outlines are counted, so the result does not depend on whether the title box is shaded
    // as well.
    EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(),
                            [](const PaintedShape& s) { return !s.filled; }),
              3);
    // The printable area runs from x = 1000 to 19000, which puts its middle at 10000; every shape
    // must end at 9750 or further left.
    const int32_t mid = 1000 + 9000;
    for (const PaintedShape& s : shapes)
        EXPECT_LE(s.right(), mid - 250) << s;
    // The two title fields of the left page and nothing else: no body, no right page.
    std::vector<std::string> texts = drawnTexts(f.device);
    // Sorting makes the comparison independent of drawing order. The expected list holds the page
    // label first, so it relies on the file name sorting after "Page 1/1". Repeats are kept, so a
    // field drawn twice would fail.
    std::sort(texts.begin(), texts.end());
    const std::string name = std::filesystem::path(file.path()).filename().string();
    EXPECT_EQ(texts, (std::vector<std::string>{"Page 1/1", name}));
}

TEST(PrintJob, OneSidedPageDrawsFramesFieldsAndBodyAtTheLayoutPositions) {
    TempFile file("hello\n");
    JobFixture f(file.path());
    f.job.layout.bottomEnabled = 1;
    f.job.layout.shadeTitle = 1;
    f.job.layout.bottomSpec = "c{bottom}";
    ASSERT_TRUE(f.run().ok());
    // page frame (stroked), title box (filled + stroked), bottom box (filled + stroked): the
    // layout's area, and boxes 750 high at its top and bottom
    std::vector<PaintedShape> expected;
    // Builds five shapes: the page frame once, stroked only, and each of the two boxes once filled
    // and once stroked.
    for (const bool filled : {false, true}) {
        if (!filled)
            expected.push_back(box(1, 1000, 1000, 19000, 27700, false));
        expected.push_back(box(1, 1000, 27700 - 750, 19000, 27700, filled));
        expected.push_back(box(1, 1000, 1000, 19000, 1000 + 750, filled));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paintedShapes(f.device), expected);
    // The body starts two line heights (351 each) below yTop - 800, bottom field on.
    const auto body = f.device.callsNamed("charStringAt");
    const auto hello = std::find_if(body.begin(), body.end(),
                                    [](const RecordedCall& c) { return c.text == U"hello"; });
    // Must stop the test on failure, since the next line dereferences the iterator.
    ASSERT_NE(hello, body.end());
    // The arguments are x and y. The text starts 300 right of the area's left edge at 1000, and
    // its y is 27700 - 800 - 2 * 351 = 26198.
    EXPECT_EQ(hello->args, (std::vector<int64_t>{1300, 27700 - 800 - 702}));
}

TEST(PrintJob, AlternateMarginsUseTheSameAreasWhenCountingAndPrinting) {
    // Wrapped lines make the page count depend on the column width, so a pass that used
    // other areas than the other would disagree on the count.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(120, 'w') + "\n";
    TempFile file(text);
    JobFixture f(file.path());
    f.job.layout.wrapLines = 1;
    f.job.layout.alternateMargins = 1;
    // Moves only the left edge of the alternate area, from 1000 to 5000, so the pages that use it
    // have a narrower column and wrap the same text into more lines.
    f.job.geometry.alternate.xLeft = 5000;
    const JobResult outcome = f.run();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(f.device.count("newFrame") + 1, static_cast<std::size_t>(outcome->pageCount));
    // Page 2 frames start at the alternate left edge, page 1's at the normal one.
    std::map<int, std::set<int32_t>> frameLefts;
    for (const PaintedShape& s : paintedShapes(f.device))
        frameLefts[s.page].insert(s.left());
    // Indexing the map creates an empty set for a page that painted nothing, so a job that never
    // reached page 2 fails the comparison instead of passing unnoticed. One value per set means
    // that the frame and its boxes share the same left edge.
    EXPECT_EQ(frameLefts[1], (std::set<int32_t>{1000}));
    EXPECT_EQ(frameLefts[2], (std::set<int32_t>{5000}));
}

TEST(PrintJob, TwoSidedRightHalfShowsTheNextPageNumber) {
    // 72 + 3 = 75 lines fill the left column and put 3 lines in the right one, so both page
    // numbers belong to a single sheet and %p has to advance without a new frame.
    TempFile file(numberedLines(kLinesPerColumn + 3));
    JobFixture f(file.path(), false);
    f.job.layout.titleSpec = "c{%p of %P}";
    ASSERT_TRUE(f.run().ok());
    const auto texts = drawnTexts(f.device);
    EXPECT_TRUE(contains(texts, "1 of 2"));
    EXPECT_TRUE(contains(texts, "2 of 2"));
}

TEST(PrintJob, FailuresAreReportedAndNothingIsPrintedAsSuccess) {
    {
        JobFixture f("/nonexistent/quillet/file.txt");
        const JobResult outcome = f.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().find("Cannot open"), std::string::npos);
        // An input that cannot be opened must be refused before the device hears of the job.
        EXPECT_EQ(f.device.count("startDocument"), 0u);
    }
    {
        const testing::TempFolder folder;
        const std::string fifo = folder.file("fifo");
        // A plain open of a FIFO for reading blocks until a writer appears, and here none does, so
        // a job that did not recognise it would hang the test rather than fail it.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        JobFixture f(fifo);
        const JobResult outcome = f.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().find("a pipe or device"), std::string::npos) << outcome.error();
        EXPECT_EQ(f.device.count("startDocument"), 0u);
    }
    {
        TempFile file("some text\n");
        JobFixture f(file.path());
        // The device is already in its failed state when the job begins; its message must come
        // through in the job's error.
        f.device.failWith("queue \"office\" is stopped");
        const JobResult outcome = f.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().find("is stopped"), std::string::npos);
    }
    {
        TempFile file("some text\n");
        JobFixture f(file.path());
        // Point sizes are 16.16 fixed point, so this is 400 points. Unlike the unreadable inputs
        // above, this failure is expected to reach the device, as exactly one abortDocument.
        f.job.font.pointSize = 400 * 65536;  // lines taller than the body
        const JobResult outcome = f.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().find("too small"), std::string::npos);
        EXPECT_EQ(f.device.count("abortDocument"), 1u);
    }
}

// A spool that breaks when the job starts its nth new frame (a full disk, a lost server).
class DeviceFailingAtFrame : public RecordingDevice {
public:
    DeviceFailingAtFrame(GlyphMetrics& metrics, std::size_t failingFrame)
        : RecordingDevice(SIZEL{20000, 28700}, metrics), failingFrame_(failingFrame) {}
    void newFrame() override {
        // The call is recorded first so that count() includes it. With failingFrame 1 the failure
        // therefore comes at the first newFrame, when page 1 is already drawn.
        RecordingDevice::newFrame();
        if (count("newFrame") == failingFrame_)
            failWith("disk full");
    }

private:
    std::size_t failingFrame_;
};

TEST(PrintJob, SpoolFailureMidJobAbortsOnceAndStartsNoFurtherFrame) {
    // 710 lines make 11 one-sided pages with 10 new frames, or 10 two-sided pages on 5 sheets with
    // 4 new frames. The highest failing frame below, 4, is thus still reached in both layouts.
    TempFile file(numberedLines(kLinesPerBody * 10));
    for (const bool oneSided : {true, false}) {
        for (const std::size_t failingFrame : {1u, 2u, 4u}) {
            SCOPED_TRACE(::testing::Message()
                         << "oneSided " << oneSided << ", failing at frame " << failingFrame);
            JobFixture f(file.path(), oneSided);
            // Takes the place of the fixture's own device; the fixture still supplies the job, the
            // clock and the metrics, and is declared first so that it outlives this device.
            DeviceFailingAtFrame device(f.metrics, failingFrame);
            const JobResult outcome = runPrintJob(f.job, device, f.clock, {});
            EXPECT_FALSE(outcome.ok());
            EXPECT_EQ(outcome.error(), "disk full");
            EXPECT_EQ(device.count("newFrame"), failingFrame);
            EXPECT_EQ(device.count("abortDocument"), 1u);
            ASSERT_FALSE(device.calls().empty());
            // Nothing reaches the device after the abort but the closing endDocument.
            const auto abort =
                std::find_if(device.calls().begin(), device.calls().end(),
                             [](const RecordedCall& c) { return c.op == "abortDocument"; });
            ASSERT_NE(abort, device.calls().end());
            // A distance of 2 to the end means the abort is the last call but one, which also
            // makes the index 1 below valid.
            ASSERT_EQ(device.calls().end() - abort, 2);
            EXPECT_EQ(abort[1].op, "endDocument");
        }
    }
}

// What another program does to the file between the two passes.
enum class Change { none, truncate, shrinkToHalf, rewriteSameLength, rewriteLonger, append };

// Each stream is a temporary, closed at the end of its statement, so the new content is in the
// file before the second pass reads it. The text in original must not be empty, because the
// same-length case replaces its middle byte.
void applyChange(Change change, const std::string& path, const std::string& original) {
    switch (change) {
        case Change::none:
            return;
        case Change::truncate:
            EXPECT_EQ(::truncate(path.c_str(), 0), 0);
            return;
        case Change::shrinkToHalf:
            EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(original.size() / 2)), 0);
            return;
        case Change::rewriteSameLength: {
            // One byte in the middle differs: the same length, the same lines, other text.
            std::string changed = original;
            // Picks 'y' when the byte is already 'x', so the content differs whatever was there.
            // Neither the length nor the line count gives this change away.
            changed[changed.size() / 2] = changed[changed.size() / 2] == 'x' ? 'y' : 'x';
            std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
            return;
        }
        case Change::rewriteLonger:
            // The added first line shifts all the text, so although the file is longer, the
            // counted text is no longer at its start.
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                << "new first line\n" + original + original;
            return;
        case Change::append:
            // The original bytes stay untouched at the front, which is why this is the one change
            // after which the job may still succeed.
            std::ofstream(path, std::ios::binary | std::ios::app) << original << original;
            return;
    }
}

struct ChangeCase {
    Change change;
    bool oneSided;
    // Whether the job should succeed; where it is false, the exact error and a single abort are
    // expected.
    bool printed;
};

TEST(PrintJob, FileChangedBetweenThePassesIsNeverPrintedWrongly) {
    const ChangeCase cases[] = {
        {Change::none, true, true},
        {Change::truncate, true, false},
        {Change::shrinkToHalf, true, false},
        {Change::shrinkToHalf, false, false},
        {Change::rewriteSameLength, true, false},
        {Change::rewriteSameLength, false, false},
        {Change::rewriteLonger, true, false},
        {Change::rewriteLonger, false, false},
        {Change::append, true, true},
        {Change::append, false, true},
    };
    const std::string original = numberedLines(kLinesPerColumn * 4 + 1);
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "change " << static_cast<int>(c.change) << ", oneSided " << c.oneSided);
        TempFile file(original);
        JobFixture f(file.path(), c.oneSided);
        JobControl control;
        // Called with the file's path once the pages are counted and before they are printed,
        // which is the only moment at which a change can make the two passes disagree.
        control.afterCounting = [&](const std::string& path) {
            applyChange(c.change, path, original);
        };
        const JobResult outcome = runPrintJob(f.job, f.device, f.clock, control);
        // Four full pages take 4 * 71 = 284 lines or 4 * 72 = 288, leaving 5 lines or 1 for the
        // fifth, so both layouts share this count.
        const int counted = 5;  // 289 lines: 71 a page, or 72 a column
        if (!c.printed) {
            EXPECT_FALSE(outcome.ok());
            EXPECT_EQ(outcome.error(), "\"" + file.path() +
                                           "\" changed while it was being printed; nothing was "
                                           "printed");
            EXPECT_EQ(f.device.count("abortDocument"), 1u);
            continue;
        }
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome->pageCount, counted);
        EXPECT_EQ(f.device.count("abortDocument"), 0u);
        // Exactly the counted pages, every one labelled within the count.
        const auto texts = drawnTexts(f.device);
        for (int page = 1; page <= counted; ++page)
            EXPECT_TRUE(contains(texts, "Page " + std::to_string(page) + "/5")) << page;
        // After the append the file has 867 lines, far more than five pages hold, yet printing has
        // to stop at the count already shown in the labels.
        EXPECT_FALSE(contains(texts, "Page 6/5"));
        if (c.change == Change::append) {
            EXPECT_EQ(
                outcome->notice,
                "\"" + file.path() + "\" grew while printing; its first 5 pages were printed");
        } else {
            EXPECT_EQ(outcome->notice, "");
        }
    }
}

TEST(PrintJob, GrownNoticeSaysPageForOnePage) {
    const std::string original = "one short line\n";
    TempFile file(original);
    JobFixture f(file.path());
    JobControl control;
    control.afterCounting = [&](const std::string& path) {
        // The file grows from one line to three and would still fit on one page, so the notice
        // must depend on the growth itself and not on a higher page count. With a count of 1 the
        // wording drops the number.
        applyChange(Change::append, path, original);
    };
    const JobResult outcome = runPrintJob(f.job, f.device, f.clock, control);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome->notice,
              "\"" + file.path() + "\" grew while printing; its first page was printed");
}

}  // namespace
}  // namespace quillet
