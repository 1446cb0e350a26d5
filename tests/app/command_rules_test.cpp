/*
 * Checks the rules and texts around the dialog's commands by calling them with plain values, with
 * no dialog or job running. Most tests walk a table of inputs and expected results, and each
 * failure prints the input or name of its row. The expected sentences are written out in full, so
 * a change of wording, plural or punctuation in the rules has to be made here too. The tests share
 * no state and can run in any order.
 */
#include "app/command_rules.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// With several choices missing only one message is given, in the order file, font, printer: a
// record with nothing chosen asks for the file, and the printer is asked for only once the other
// two are there.
TEST(MissingArgument, ReportsTheFirstMissingChoiceInOrder) {
    struct Case {
        int file, font, printer;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 0, kChooseFileFirst}, {0, 1, 1, kChooseFileFirst},    {1, 0, 0, kChooseFontFirst},
        {1, 0, 1, kChooseFontFirst}, {1, 1, 0, kChoosePrinterFirst}, {1, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        // The braces zero the whole record, so the three flags set below are the only choices it
        // holds.
        OptionsRecord options{};
        options.fileChosen = c.file;
        options.fontChosen = c.font;
        options.printerChosen = c.printer;
        // Compares the characters rather than the pointers, and accepts a null on either side: the
        // last row passes only if the result is null too, meaning that nothing is missing.
        EXPECT_STREQ(missingArgument(options), c.expected) << c.file << c.font << c.printer;
    }
}

TEST(SizeField, TakesTheWholePointsOfTheLeadingNumber) {
    struct Case {
        const char* text;
        // Empty when the text gives no usable size.
        std::optional<int32_t> points;
    };
    // The accepted range is 1 to 32767 after the fraction is dropped: 12.7 gives 12, while 0.5
    // becomes 0 and is refused. Leading blanks and trailing text such as pt are passed over. A
    // decimal comma works like a point, so 24,99 gives 24; in 1.000,5 the point already ends the
    // whole part, which leaves 1 and not 1000.
    const Case cases[] = {
        {"12", 12},     {"12.7", 12},     {" 9.99", 9},   {"10pt", 10}, {"1", 1},     {"0.5", {}},
        {"0", {}},      {"-3", {}},       {"", {}},       {"abc", {}},  {"nan", {}},  {"inf", {}},
        {"1e30", {}},   {"32767", 32767}, {"32768", {}},  {"12,5", 12}, {"10,5", 10}, {"0,5", {}},
        {"24,99 ", 24}, {"1.000,5", 1},   {"12,5pt", 12}, {"2,0", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholePointsFromSizeText(c.text), c.points) << c.text;
    }
}

// A 16.16 size holds the points times 65536: 786432 is 12 * 65536. Adding 65535, the largest
// fraction, still shows 12, so the field cuts and never rounds up.
TEST(SizeField, ShowsTheWholePointsOfA1616Size) {
    EXPECT_EQ(sizeFieldText(786432), "12");
    EXPECT_EQ(sizeFieldText(786432 + 65535), "12");
    EXPECT_EQ(sizeFieldText(0), "0");
}

TEST(ProgressText, NamesThePageAndTheCount) {
    EXPECT_EQ(progressText({JobProgress::Phase::printing, 12, 140}), "Printing page 12 of 140");
    EXPECT_EQ(progressText({JobProgress::Phase::counting, 7, 0}), "Counting pages: 7");
    // The fourth value is the number of sheets. The rows above leave it out and get no bracket;
    // here it is named even when it equals the page count, with the singular for 1.
    EXPECT_EQ(progressText({JobProgress::Phase::printing, 12, 140, 70}),
              "Printing page 12 of 140 (70 sheets)");
    EXPECT_EQ(progressText({JobProgress::Phase::printing, 1, 1, 1}),
              "Printing page 1 of 1 (1 sheet)");
}

TEST(JobTexts, BigJobQuestionGroupsTheThousands) {
    // The rows sit on both sides of each new comma: 999 has none and 1000 has the first. 123456
    // must not begin with a comma, and a minus sign is not counted as a digit of the first group.
    const std::pair<int64_t, const char*> numbers[] = {
        {0, "0"},          {999, "999"},        {1000, "1,000"},
        {2248, "2,248"},   {123456, "123,456"}, {1234567, "1,234,567"},
        {-4500, "-4,500"},
    };
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(groupedNumber(number), text) << number;
    EXPECT_EQ(bigJobQuestion(2248), "This prints 2,248 sheets. Print?");
}

TEST(JobTexts, AfterTheJobTheStatusSaysWhatHappened) {
    struct Case {
        const char* name;
        JobResult outcome;
        const char* expected;
    };
    // Builds the result of a job from the few numbers the status text depends on. An empty path
    // stands for a job sent to a printer, and a job number of 0 for a queue that gave none.
    auto outcome = [](bool cancelled, int32_t pages, int32_t printed, int64_t cut, int32_t job,
                      const char* path, int32_t sheets = -1) {
        JobReport o;
        o.pageCount = pages;
        o.pagesPrinted = printed;
        // Left at -1, the sheets equal the pages printed, as with one page on each sheet; the text
        // then says nothing of sheets.
        o.sheetsPrinted = sheets < 0 ? printed : sheets;
        o.cutLines = cut;
        o.spool.jobId = job;
        o.spool.outputPath = path;
        return cancelled ? JobResult::cancelledWith(o) : JobResult(o);
    };
    // A path turns "Sent ... to" the printer into "Saved ... to" the file. "2 of 3 pages" appears
    // when fewer pages were printed than the document has, and "on 3 sheets" when the sheets
    // differ from the pages printed. A cancelled job names the last page printed and drops the
    // rest: its 5 cut lines go unmentioned.
    const Case cases[] = {
        {"queue with job id", outcome(false, 140, 140, 0, 17, ""),
         "Sent 140 pages to Memo printer (job 17)"},
        {"queue without job id", outcome(false, 1, 1, 0, 0, ""), "Sent 1 page to Memo printer"},
        {"file", outcome(false, 140, 140, 0, 0, "/home/u/notes.pdf"),
         "Saved 140 pages to /home/u/notes.pdf"},
        {"cut lines", outcome(false, 3, 3, 37, 0, "/t/a.pdf"),
         "Saved 3 pages to /t/a.pdf. 37 lines were cut at the right edge (wrap lines is off)"},
        {"one cut line", outcome(false, 3, 3, 1, 5, ""),
         "Sent 3 pages to Memo printer (job 5). 1 line was cut at the right edge (wrap lines "
         "is off)"},
        {"a page range", outcome(false, 3, 2, 0, 0, "/t/ff.pdf"),
         "Saved 2 of 3 pages to /t/ff.pdf"},
        {"two pages a sheet", outcome(false, 5, 5, 0, 9, "", 3),
         "Sent 5 pages on 3 sheets to Memo printer (job 9)"},
        {"a range, two pages a sheet", outcome(false, 14, 4, 0, 0, "/t/b.pdf", 2),
         "Saved 4 of 14 pages on 2 sheets to /t/b.pdf"},
        {"cancelled mid-job", outcome(true, 140, 37, 5, 0, ""), "Cancelled after page 37"},
        {"cancelled while counting", outcome(true, 0, 0, 0, 0, ""),
         "Cancelled before the first page"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jobDoneText(c.outcome, "Memo printer"), c.expected) << c.name;
}

TEST(JobTexts, AutoSizeHintBelowSixPoints) {
    EXPECT_EQ(autoSizeHint(4),
              "AutoSize chose 4 points: hard to read; consider wrap lines or one "
              "page per sheet");
    EXPECT_EQ(autoSizeHint(1),
              "AutoSize chose 1 point: hard to read; consider wrap lines or one "
              "page per sheet");
    // 5 is the largest size that still gets the hint and 6 the first without it.
    EXPECT_EQ(autoSizeHint(5).empty(), false);
    EXPECT_EQ(autoSizeHint(6), "");
    EXPECT_EQ(autoSizeHint(24), "");
}

// Every More options setting that changes what prints is named while it is set.
TEST(JobTexts, ListingSummaryNamesEverySettingThatChangesThePrint) {
    using Set = void (*)(ListingOptions&, HighlightOptions&);
    struct Case {
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        Set set;
        const char* expected;
    };
    // Untouched options give an empty text, without even the heading. Several settings are joined
    // by commas, as in the row with tabs and form feeds. The last row sets the black style without
    // a language: nothing is highlighted then, so the style changes nothing in print and is not
    // named.
    const Case cases[] = {
        {[](ListingOptions&, HighlightOptions&) {}, ""},
        {[](ListingOptions& l, HighlightOptions&) { l.pages = "2-3"; }, "More options: pages 2-3"},
        {[](ListingOptions& l, HighlightOptions&) {
             l.tabWidth = 4;
             l.formFeedBreaks = true;
         },
         "More options: tabs every 4 columns, form feeds start pages"},
        {[](ListingOptions& l, HighlightOptions&) { l.tabWidth = 1; },
         "More options: tabs every 1 column"},
        {[](ListingOptions& l, HighlightOptions&) { l.encoding = "auto"; },
         "More options: encoding detected"},
        {[](ListingOptions& l, HighlightOptions&) { l.encoding = "CP850"; },
         "More options: encoding CP850"},
        {[](ListingOptions& l, HighlightOptions&) { l.terminalColours = TerminalColours::on; },
         "More options: terminal colours"},
        {[](ListingOptions& l, HighlightOptions&) {
             l.terminalColours = TerminalColours::automatic;
         },
         "More options: terminal colours when the file has them"},
        {[](ListingOptions&, HighlightOptions& h) { h.language = "auto"; },
         "More options: highlighting detected"},
        {[](ListingOptions&, HighlightOptions& h) {
             h.language = "cpp";
             h.style = HighlightStyle::mono;
         },
         "More options: highlighting cpp (black)"},
        {[](ListingOptions&, HighlightOptions& h) { h.style = HighlightStyle::mono; }, ""},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so that a setting made by one row cannot show up in the
        // summary of the next.
        ListingOptions listing;
        HighlightOptions highlight;
        c.set(listing, highlight);
        EXPECT_EQ(listingSummary(listing, highlight), c.expected) << c.expected;
    }
}

}  // namespace
}  // namespace quillet
