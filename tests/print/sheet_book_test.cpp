// The sheet book draws each sheet alone exactly as the whole job draws it: same calls, same
// coordinates, same texts, in any order.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/cancel_token.h"
#include "job_fixture.h"
#include "print/print_job.h"
#include "print/sheet_book.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::kLinesPerBody;
using testing::kLinesPerColumn;
using testing::numberedLines;
using testing::TempFile;

using Frames = std::vector<std::vector<std::string>>;

// The whole job, its drawing calls from the printing pass on.
JobResult printWhole(JobFixture& f) {
    JobControl control;
    control.afterCounting = [&f](const std::string&) { f.device.clear(); };
    return runPrintJob(f.job, f.device, f.clock, control);
}

bool setsFont(const RecordedCall& call) {
    return call.op == "createLogFont" || call.op == "setCharSet" || call.op == "setCharBox" ||
           call.op == "setTextAlignment";
}

// The drawing calls of each frame, without the framing itself. The font set-up before a
// frame's first drawing call and after its last is left out: a job with a page range lays
// out the pages it does not print there, which sets the body font and draws nothing.
Frames framesOf(const RecordingDevice& device) {
    std::vector<std::vector<RecordedCall>> calls(1);
    for (const RecordedCall& call : device.calls()) {
        if (call.op == "newFrame")
            calls.emplace_back();
        else if (call.op != "startDocument" && call.op != "endDocument" &&
                 call.op != "abortDocument")
            calls.back().push_back(call);
    }
    Frames frames;
    for (const std::vector<RecordedCall>& frame : calls) {
        auto first = std::find_if_not(frame.begin(), frame.end(), setsFont);
        auto last = std::find_if_not(frame.rbegin(), frame.rend(), setsFont).base();
        frames.emplace_back();
        for (auto it = first; it < last; ++it)
            frames.back().push_back(it->toString());
    }
    return frames;
}

// Empty when equal, else the first call that differs in each, for a readable failure.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)";
        const std::string right = i < b.size() ? b[i] : "(none)";
        if (left != right)
            return "call " + std::to_string(i) + ": " + left + " | " + right;
    }
    return {};
}

// Long lines that wrap over page ends, tabs and form feeds among them.
std::string mixedText(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "row " + std::to_string(i);
        if (i % 7 == 0)
            text += std::string(300, 'w');  // longer than a column: wraps or is cut
        if (i % 11 == 0)
            text += "\ttab\tstops";
        if (i % 97 == 0)
            text += "\f";
        text += "\n";
    }
    return text;
}

// The text as UTF-16LE with a byte-order mark: read through a converting stream, which
// cannot seek, so a sheet is reached by reading up to it.
std::string utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct BookCase {
    const char* name;
    bool oneSided;
    std::string text;
    const char* title;
    bool bottom = false;
    bool wrap = false;
    bool numbers = false;
    bool alternate = false;
    ListingOptions listing{};
    const char* highlight = "";
};

// C whose block comments and strings run over page ends, with a line cut mid-comment.
std::string commentsOverPageEnds(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        if (i % 50 == 40)
            text += "/* a comment that opens here";
        else if (i % 50 == 5)
            text += "   and closes */ int x" + std::to_string(i) + " = " + std::to_string(i) + ";";
        else if (i % 50 == 20)
            text += "char *s = \"" + std::string(300, 's') + "\"; /* cut */ return 1;";
        else
            text += "int v" + std::to_string(i) + " = f(" + std::to_string(i) + "); // note";
        text += "\n";
    }
    return text;
}

TEST(SheetBook, EverySheetDrawnAloneEqualsTheJobsFrame) {
    ListingOptions tabsAndFeeds;
    tabsAndFeeds.tabWidth = 4;
    tabsAndFeeds.formFeedBreaks = true;
    ListingOptions range;
    range.pages = "2-3,6";
    const BookCase cases[] = {
        {"one page per sheet", true, numberedLines(kLinesPerBody * 3 + 5), "l{%f}, r{Page %p/%P}"},
        {"wrapped and numbered lines over page ends", true, mixedText(400), "c{%p of %P}", true,
         true, true},
        {"lines cut at the edge", true, mixedText(300), "r{%p}", false, false, false},
        {"alternate margins", true, numberedLines(kLinesPerBody * 4), "l{%p}", true, false, false,
         true},
        {"two pages per sheet, odd page count", false, mixedText(700), "l{%f}, r{%p/%P}", true,
         true, true},
        {"tab stops and form feeds", true, mixedText(500), "r{%p}", false, true, false, false,
         tabsAndFeeds},
        {"a page range", true, numberedLines(kLinesPerBody * 6 + 1), "r{%p/%P}", false, false,
         false, false, range},
        {"a converted encoding", false, utf16(mixedText(600)), "r{%p}", false, true, true},
        {"highlighted, comments over page ends",
         true,
         commentsOverPageEnds(400),
         "r{%p}",
         false,
         false,
         true,
         false,
         {},
         "c"},
        {"highlighted, two pages per sheet",
         false,
         commentsOverPageEnds(500),
         "r{%p}",
         false,
         false,
         true,
         false,
         {},
         "c"},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.text);
        JobFixture whole(file.path(), c.oneSided);
        whole.job.layout.titleSpec = c.title;
        whole.job.layout.bottomSpec = "c{bottom %p}";
        whole.job.layout.bottomEnabled = c.bottom;
        whole.job.layout.wrapLines = c.wrap;
        whole.job.layout.lineNumbers = c.numbers;
        whole.job.layout.alternateMargins = c.alternate;
        whole.job.listing = c.listing;
        whole.job.highlight.language = c.highlight;
        // Alternate edges differ from the normal ones, so a sheet in the wrong set shows.
        whole.job.geometry.alternate = PageArea{27700, 1500, 18500, 1000};
        const JobSnapshot snapshot = whole.job;
        const JobResult printed = printWhole(whole);
        ASSERT_TRUE(printed.ok()) << printed.error();
        const Frames expected = framesOf(whole.device);
        ASSERT_GT(expected.size(), 2u);

        auto opened = SheetBook::open(snapshot);
        ASSERT_TRUE(opened.ok()) << opened.error();
        const auto& book = *opened;
        JobFixture measuring(file.path(), c.oneSided);
        const JobResult laidOut = book->layOut(measuring.device, nullptr);
        ASSERT_TRUE(laidOut.ok()) << laidOut.error();
        EXPECT_EQ(laidOut->pageCount, printed->pageCount);
        EXPECT_EQ(laidOut->sheetCount, printed->sheetCount);
        EXPECT_EQ(measuring.device.count("charStringAt"), 0u);

        std::vector<int32_t> printedSheets;
        for (int32_t sheet = 0; sheet < book->sheetsKnown(); ++sheet) {
            if (book->printed(sheet))
                printedSheets.push_back(sheet);
        }
        ASSERT_EQ(printedSheets.size(), expected.size());
        // Last to first: each sheet stands alone.
        for (std::size_t i = printedSheets.size(); i-- > 0;) {
            SCOPED_TRACE("sheet " + std::to_string(printedSheets[i]));
            JobFixture drawing(file.path(), c.oneSided);
            const JobResult drawn = book->drawSheet(printedSheets[i], drawing.device, whole.clock);
            ASSERT_TRUE(drawn.ok()) << drawn.error();
            EXPECT_EQ(firstDifference(framesOf(drawing.device)[0], expected[i]), "");
        }
    }
}

// While the count runs, a sheet already laid out is drawn as it will print, except for the
// page-count variable, which shows the pages counted so far.
TEST(SheetBook, SheetsDrawnWhileCountingDifferOnlyInThePageCount) {
    TempFile file(numberedLines(kLinesPerBody * 5));
    struct Title {
        const char* spec;
        bool sameAsPrinted;
    };
    for (const Title t : {Title{"l{%f}, r{%p}", true}, Title{"r{%p/%P}", false}}) {
        SCOPED_TRACE(t.spec);
        JobFixture whole(file.path());
        whole.job.layout.titleSpec = t.spec;
        const JobSnapshot snapshot = whole.job;
        ASSERT_TRUE(printWhole(whole).ok());
        const Frames expected = framesOf(whole.device);

        auto opened = SheetBook::open(snapshot);
        ASSERT_TRUE(opened.ok()) << opened.error();
        const auto& book = *opened;
        JobFixture measuring(file.path());
        JobFixture early(file.path());
        int32_t knownWhenDrawn = 0;
        book->layOut(measuring.device, nullptr, [&] {
            if (knownWhenDrawn == 0 && book->sheetsKnown() == 2) {
                knownWhenDrawn = book->pagesKnown();
                EXPECT_TRUE(book->drawSheet(1, early.device, whole.clock).ok());
            }
        });
        ASSERT_EQ(knownWhenDrawn, 2);
        const Frames drawn = framesOf(early.device);
        EXPECT_EQ(drawn[0] == expected[1], t.sameAsPrinted);
        if (!t.sameAsPrinted) {
            std::vector<std::string> differing;
            for (std::size_t i = 0; i < drawn[0].size() && i < expected[1].size(); ++i) {
                if (drawn[0][i] != expected[1][i])
                    differing.push_back(drawn[0][i]);
            }
            ASSERT_EQ(differing.size(), 1u);
            EXPECT_NE(differing[0].find("\"2/2\""), std::string::npos) << differing[0];
        }
    }
}

TEST(SheetBook, StopsCountingWhenCancelledAndRefusesWhatItCannotPrint) {
    TempFile file(numberedLines(kLinesPerBody * 5));
    JobFixture f(file.path());
    auto opened = SheetBook::open(f.job);
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto& book = *opened;
    CancelToken token;
    const JobResult stopped = book->layOut(f.device, &token, [&] {
        if (book->sheetsKnown() == 2)
            token.cancel();
    });
    EXPECT_TRUE(stopped.cancelled());
    EXPECT_FALSE(stopped.ok());
    EXPECT_FALSE(book->complete());
    EXPECT_EQ(book->sheetsKnown(), 2);
    EXPECT_FALSE(book->drawSheet(2, f.device, f.clock).ok());

    struct Refusal {
        const char* name;
        std::string path;
        std::string pages;
        const char* errorStart;
    };
    const Refusal refusals[] = {
        {"a folder", "/tmp", "", "Cannot open \"/tmp\": it is a folder"},
        {"a missing file", "/nonexistent/q17", "", "Cannot open"},
        {"a page range it cannot read", file.path(), "3-x", "Pages: "},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        JobFixture g(r.path);
        g.job.listing.pages = r.pages;
        const auto refused = SheetBook::open(g.job);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().rfind(r.errorStart, 0), 0u) << refused.error();
    }
    // Pages beyond the end: known once counted, as Print! knows it.
    JobFixture beyond(file.path());
    beyond.job.listing.pages = "9";
    auto openedLong = SheetBook::open(beyond.job);
    ASSERT_TRUE(openedLong.ok()) << openedLong.error();
    auto& longBook = *openedLong;
    const JobResult refused = longBook->layOut(beyond.device, nullptr);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().rfind("Pages: ", 0), 0u) << refused.error();
}

}  // namespace
}  // namespace quillet
