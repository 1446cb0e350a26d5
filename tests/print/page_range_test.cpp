// Page ranges: what the text means, and jobs that print only some pages.
#include "print/page_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "device/text_codec.h"
#include "job_fixture.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::kLinesPerBody;
using testing::kLinesPerColumn;
using testing::numberedLines;
using testing::TempFile;

// The expected pages are a set, so neither the order in the text nor a page named twice matters.
struct RangeCase {
    const char* text;
    std::set<int32_t> selected;  // among pages 1..12
};

// Ranges are probed one page at a time through contains(), so an open range such as "7-" shows up
// here as 7 to 12. Blanks around numbers, dashes and commas are accepted, and "-2" starts at page
// 1.
TEST(PageRangeParse, SelectsThePagesItNames) {
    const RangeCase cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"3", {3}},
        {"3-5,9", {3, 4, 5, 9}},
        {" 3 - 5 , 9 ", {3, 4, 5, 9}},
        {"7-", {7, 8, 9, 10, 11, 12}},
        {"-2", {1, 2}},
        {"4-4", {4}},
        {"9,2-3", {2, 3, 9}},
    };
    for (const RangeCase& c : cases) {
        const Expected<PageRange> range = PageRange::parse(c.text);
        // Fatal, because the loop below reads through range.
        ASSERT_TRUE(range.ok()) << c.text << ": " << range.error();
        std::set<int32_t> selected;
        for (int32_t page = 1; page <= 12; ++page) {
            if (range->contains(page))
                selected.insert(page);
        }
        EXPECT_EQ(selected, c.selected) << c.text;
    }
}

// The message quotes the item at fault, not the whole text: "3,,4" is refused for the empty item
// between its commas. "2-0" is reported for its zero although it also runs backwards, and a number
// too large for int32_t counts as no page number.
TEST(PageRangeParse, RefusesWhatIsNotARange) {
    const std::pair<const char*, const char*> cases[] = {
        {"5-3", "\"5-3\" runs backwards."},
        {"0", "\"0\": pages are numbered from 1."},
        {"2-0", "\"2-0\": pages are numbered from 1."},
        {"x", "\"x\" is not a page number or a range such as 3-5 or 7-."},
        {"3,,4", "\"\" is not a page number or a range such as 3-5 or 7-."},
        {"-", "\"-\" is not a page number or a range such as 3-5 or 7-."},
        {"1-2-3", "\"1-2-3\" is not a page number or a range such as 3-5 or 7-."},
        {"+3", "\"+3\" is not a page number or a range such as 3-5 or 7-."},
        {"99999999999", "\"99999999999\" is not a page number or a range such as 3-5 or 7-."},
    };
    for (const auto& [text, message] : cases) {
        const Expected<PageRange> range = PageRange::parse(text);
        EXPECT_FALSE(range.ok()) << text;
        EXPECT_EQ(range.error(), message) << text;
    }
}

// checkAgainst() returns an empty string when the document is long enough. An open range needs its
// first page to exist, so "2,7-" passes with 7 pages and fails with 6; a closed one needs its
// last, so "1-3" asks for page 3. Here the whole text is quoted.
TEST(PageRangeParse, PagesBeyondTheEndAreNamed) {
    const Expected<PageRange> open = PageRange::parse("2,7-");
    ASSERT_TRUE(open.ok());
    EXPECT_EQ(open->checkAgainst(7), "");
    EXPECT_EQ(open->checkAgainst(6), "\"2,7-\" asks for page 7, but the document has 6 pages.");
    const Expected<PageRange> closed = PageRange::parse("1-3");
    ASSERT_TRUE(closed.ok());
    EXPECT_EQ(closed->checkAgainst(1), "\"1-3\" asks for page 3, but the document has 1 page.");
    // The comparison is strict: a range whose last page is 3 ends before 4 but not before 3.
    EXPECT_TRUE(closed->endsBefore(4));
    EXPECT_FALSE(closed->endsBefore(3));
}

// The text of each charStringAt call in the order drawn, as UTF-8 so that it compares with plain
// literals.
std::vector<std::string> drawnTexts(const RecordingDevice& device) {
    std::vector<std::string> texts;
    for (const RecordedCall& c : device.callsNamed("charStringAt"))
        texts.push_back(encodeUtf8(c.text));
    return texts;
}

// The "Page p/P" texts the job drew, in order.
std::vector<std::string> pageTexts(const RecordingDevice& device) {
    std::vector<std::string> pages;
    for (const std::string& t : drawnTexts(device)) {
        if (t.starts_with("Page "))
            pages.push_back(t);
    }
    return pages;
}

// True only if one call drew exactly this text; a part of a longer string does not count.
bool drew(const RecordingDevice& device, const std::string& text) {
    const auto texts = drawnTexts(device);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// pages lists what the whole sheets show, which with two pages a sheet can be more than range
// names.
struct JobRangeCase {
    const char* range;
    bool oneSided;
    std::vector<std::string> pages;  // the page fields drawn
};

// The total in "Page p/P" stays 5 however few pages print, and "5,1" still prints in document
// order.
TEST(PrintJobRange, PrintsOnlyTheSheetsOfTheRange) {
    // Five pages in either layout: 4 full bodies and a bit, or 4 full columns and a bit.
    const JobRangeCase cases[] = {
        {"", true, {"Page 1/5", "Page 2/5", "Page 3/5", "Page 4/5", "Page 5/5"}},
        {"2-3", true, {"Page 2/5", "Page 3/5"}},
        {"5,1", true, {"Page 1/5", "Page 5/5"}},
        {"4-", true, {"Page 4/5", "Page 5/5"}},
        // Two pages a sheet: a sheet is printed when either of its pages is in the range.
        {"4", false, {"Page 3/5", "Page 4/5"}},
        {"2-3", false, {"Page 1/5", "Page 2/5", "Page 3/5", "Page 4/5"}},
        {"5", false, {"Page 5/5"}},
    };
    for (const JobRangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range << ", oneSided " << c.oneSided);
        const int perPage = c.oneSided ? kLinesPerBody : kLinesPerColumn;
        // Four full pages and three lines over, which makes the fifth page.
        TempFile file(numberedLines(perPage * 4 + 3));
        JobFixture f(file.path(), c.oneSided);
        f.job.listing.pages = c.range;
        const JobResult outcome = f.run();
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome->pageCount, 5);
        EXPECT_EQ(pageTexts(f.device), c.pages);
        // Two pages share a sheet and an odd last page has one to itself, hence the rounding up: 4
        // pages give 2 sheets, 1 page gives 1.
        const std::size_t sheets = c.oneSided ? c.pages.size() : (c.pages.size() + 1) / 2;
        // A new frame is started between sheets, not before the first, so 2 sheets make one call.
        EXPECT_EQ(f.device.count("newFrame"), sheets - 1);
        EXPECT_EQ(f.device.count("abortDocument"), 0u);
    }
}

TEST(PrintJobRange, TextOfASkippedPageIsNotDrawnAndLaterPagesGoOnWhereItEnded) {
    TempFile file(numberedLines(kLinesPerBody * 3));
    JobFixture f(file.path());
    f.job.listing.pages = "2";
    ASSERT_TRUE(f.run().ok());
    EXPECT_FALSE(drew(f.device, "line 71xxx"));
    EXPECT_TRUE(drew(f.device, "line 72xxx"));
    EXPECT_TRUE(drew(f.device, "line 142xx"));
    EXPECT_FALSE(drew(f.device, "line 143xx"));
}

// The job puts "Pages: " before the parser's or checkAgainst()'s message. "2-9" is refused as a
// whole although pages 2 and 3 exist.
TEST(PrintJobRange, BadRangesAndPagesBeyondTheEndPrintNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"5-3", "Pages: \"5-3\" runs backwards."},
        {"x", "Pages: \"x\" is not a page number or a range such as 3-5 or 7-."},
        {"4", "Pages: \"4\" asks for page 4, but the document has 3 pages."},
        {"2-9", "Pages: \"2-9\" asks for page 9, but the document has 3 pages."},
        {"7-", "Pages: \"7-\" asks for page 7, but the document has 3 pages."},
    };
    for (const auto& [range, message] : cases) {
        SCOPED_TRACE(range);
        // Two full pages and one line, so 3 pages.
        TempFile file(numberedLines(kLinesPerBody * 2 + 1));
        JobFixture f(file.path());
        f.job.listing.pages = range;
        const JobResult outcome = f.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), message);
        EXPECT_EQ(f.device.count("charStringAt"), 0u);
        // Holds with both counts at zero, when no document was opened, and also when an opened one
        // was aborted.
        EXPECT_EQ(f.device.count("endDocument"), f.device.count("abortDocument"));
    }
}

TEST(PrintJobFormFeed, PagesAndPageCountsFollowTheFormFeedsInBothLayouts) {
    // The form feeds come after a line end, in the middle of a line ("more two" ends there and
    // "three" opens the next page), and at the very end, where no sixth, empty page may follow.
    TempFile file("one\n\ftwo\nmore two\fthree\n\ffour\n\ffive\n\f");
    for (const bool oneSided : {true, false}) {
        SCOPED_TRACE(oneSided);
        JobFixture f(file.path(), oneSided);
        f.job.listing.formFeedBreaks = true;
        const JobResult outcome = f.run();
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome->pageCount, 5);
        EXPECT_EQ(pageTexts(f.device), (std::vector<std::string>{"Page 1/5", "Page 2/5", "Page 3/5",
                                                                 "Page 4/5", "Page 5/5"}));
        // Five sheets take 4 new frames; two pages a sheet make 3 sheets and 2 frames.
        EXPECT_EQ(f.device.count("newFrame"), oneSided ? 4u : 2u);
        for (const char* line : {"one", "two", "more two", "three", "four", "five"})
            EXPECT_TRUE(drew(f.device, line)) << line;
    }
}

// With formFeedBreaks left alone the character neither ends the page nor splits the line: it is
// drawn as U+2640, its code page 437 symbol, in one string with its neighbours.
TEST(PrintJobFormFeed, OffByDefaultTheFormFeedPrintsAsASymbol) {
    TempFile file("one\ftwo\n");
    JobFixture f(file.path());
    const JobResult outcome = f.run();
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->pageCount, 1);
    EXPECT_TRUE(drew(f.device, "one\u2640two"));
}

}  // namespace
}  // namespace quillet
