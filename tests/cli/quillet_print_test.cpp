// quillet-print run as a program: what reaches the PDF, where it goes, and what bad input
// gets back.
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <future>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"

namespace quillet::testing {
namespace {

// The match is case-sensitive and an empty part is found in any text, so a check with an empty
// part would pass without testing anything.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture for each test, so every test starts with a TempFolder of its own
// and files written by one test are not seen by another.
class QuilletPrint : public ::testing::Test {
protected:
    // Runs with the fixture's folder, so the relative names in args are the files the test wrote
    // there. It checks nothing itself: the caller has to look at status, out and err.
    RunResult run(const std::vector<std::string>& args, const std::string& input = {}) {
        return runQuilletPrint(args, folder.path(), input);
    }
    // The PDF is read again on each call, so after a second run to the same name this gives the
    // new text. Tests that look for several things keep the result in a local.
    std::string text(const std::string& pdf) { return pdfText(folder / pdf); }

    TempFolder folder;
};

TEST_F(QuilletPrint, OneSidedOptionsReachThePdf) {
    folder.write("notes.txt", numberedLines(100));
    // A width of 148 mm is 148 / 25.4 x 72 = 419.53 points, so the page size below is compared by
    // the prefix 419.5 and not by its last decimals.
    const RunResult r =
        run({"-o", "out.pdf", "-n", "--size", "10", "--option", "media=A5", "--title",
             "l{%f}, r{Page %p of %P}", "--bottom", "c{the bottom}", "notes.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string pages = pdfInfo(folder / "out.pdf", "Pages");
    // std::stoi throws on an empty string, so the test has to stop here when no page count was
    // read.
    ASSERT_FALSE(pages.empty());
    const int count = std::stoi(pages);
    // With a single page, the checks for the first and the last page number would look for the
    // same text, "Page 1 of 1".
    EXPECT_GT(count, 1);
    // A5 is 148 x 210 mm.
    EXPECT_TRUE(pdfInfo(folder / "out.pdf", "Page size").starts_with("419.5"));
    const std::string t = text("out.pdf");
    EXPECT_TRUE(contains(t, "notes.txt"));
    EXPECT_TRUE(contains(t, "Page 1 of " + pages));
    EXPECT_TRUE(contains(t, "Page " + pages + " of " + pages));
    EXPECT_TRUE(contains(t, "the bottom"));
    EXPECT_TRUE(contains(t, "1 source line 1"));
    // The last source line shows that printing went on to the end of the file, with the number
    // that -n puts in front.
    EXPECT_TRUE(contains(t, "100 source line 100"));
    EXPECT_TRUE(contains(r.out, "notes.txt: " + pages + " pages written to out.pdf"));
}

// A field text that does not print as written still prints as parsed, with a word on
// standard error; the bottom field's only when it is printed; so do blocks that overlap.
TEST_F(QuilletPrint, FieldTextsThatDoNotPrintAsWrittenAreSaid) {
    folder.write("notes.txt", "one line\n");
    // The err text is compared whole, so an empty err demands that nothing at all is said on
    // standard error.
    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string printed;  // in the PDF; empty: nothing to look for
    };
    // The comma-separated title is the counterpart of the faulty ones: same fields, correct form,
    // no message. In the bottom field's case the title is correct, so the one message has to name
    // the bottom.
    const Case cases[] = {
        {{"--title", "My listing of %f"},
         "quillet-print: the title field: \"My listing of %f\" is outside any block and does "
         "not print (a block is l{...}, c{...} or r{...})\n",
         ""},
        {{"--title", "l{abc"},
         "quillet-print: the title field: \"l{abc\" has no closing \"}\": the block runs to the "
         "next comma or the end\n",
         "abc"},
        {{"--title", "c{ok}", "--bottom", "l{a} r{b}"},
         "quillet-print: the bottom field: \"r{b}\" after a block does not print (blocks are "
         "separated by commas)\n",
         "ok"},
        {{"--title", "l{%f}, r{Page %p of %P}"}, "", "notes.txt"},
        // Landscape, two pages a sheet and a 20 cm left margin leave the title no room.
        {{"--title", "l{%f}, c{%d}, r{Page %p of %P}", "-r", "-2", "--left", "20"},
         "quillet-print: notes.txt: the title's blocks overlap on page 1\n",
         "notes.txt"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its title text. This works because the cases all begin with
        // --title and its value; a new case needs at least two arguments.
        SCOPED_TRACE(c.args[1]);
        // The cases share one output name. Each run replaces the PDF of the run before, so it must
        // be read before the next turn of the loop.
        std::vector<std::string> args = {"-o", "out.pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("notes.txt");
        const RunResult r = run(args);
        // A faulty field text is a warning and not an error: the file still prints and the status
        // stays 0.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        if (!c.printed.empty()) {
            EXPECT_TRUE(contains(text("out.pdf"), c.printed)) << text("out.pdf");
        }
    }
}

TEST_F(QuilletPrint, TwoSidedPutsTwoPagesOnASheet) {
    folder.write("long.txt", numberedLines(300));
    ASSERT_EQ(run({"-o", "one.pdf", "-q", "long.txt"}).status, 0);
    // The title writes page and total as "3/7", which gives the counting loop below a mark for
    // each page that the sheets' own count cannot give.
    const RunResult r = run({"-o", "two.pdf", "-2", "--title", "r{%p/%P}", "-q", "long.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");  // -q
    const int onePerSheet = std::stoi(pdfInfo(folder / "one.pdf", "Pages"));
    const int twoPerSheet = std::stoi(pdfInfo(folder / "two.pdf", "Pages"));
    // The smaller two-page font fits more per page, so count the pages the fields show.
    const std::string t = text("two.pdf");
    int pagesShown = 0;
    // Looks for "1/", "2/" and so on until a number is absent. With 5 pages, "1/" to "5/" are
    // found and "6/" is not, so pagesShown ends at 5.
    while (contains(t, std::to_string(pagesShown + 1) + "/"))
        ++pagesShown;
    EXPECT_GT(onePerSheet, 1);
    // Two pages share a sheet and an odd last page takes a sheet alone, so the division rounds up:
    // 5 pages give (5 + 1) / 2 = 3 sheets, 4 pages give 5 / 2 = 2.
    EXPECT_EQ(twoPerSheet, (pagesShown + 1) / 2);
    EXPECT_GE(pagesShown, 2);
}

// Pages of a 40-line file at 10 lines a page, each line naming its page.
std::string pagedLines() {
    // The text has no form feeds of its own. Both callers put one after each tenth line, and only
    // that makes the four pages.
    std::string text;
    for (int page = 1; page <= 4; ++page)
        for (int line = 1; line <= 10; ++line)
            text += "text of page " + std::to_string(page) + " line " + std::to_string(line) + "\n";
    return text;
}

// The report counts the pages written, not the document's.
TEST_F(QuilletPrint, APageRangesReportCountsThePagesWritten) {
    std::string paged = pagedLines();
    for (std::size_t at = paged.find(" line 10\n"); at != std::string::npos;
         at = paged.find(" line 10\n", at + 1))
        paged.insert(paged.find('\n', at) + 1, "\f");
    folder.write("paged.txt", paged);
    const RunResult range = run({"-o", "out.pdf", "--pages", "2-3", "paged.txt"});
    ASSERT_EQ(range.status, 0) << range.err;
    // The whole of standard output is compared, so the report has to be its only line. A range
    // gives "2 of 4 pages"; the full run below gives plain "4 pages".
    EXPECT_EQ(range.out, "paged.txt: 2 of 4 pages written to out.pdf\n");
    EXPECT_EQ(pdfInfo(folder / "out.pdf", "Pages"), "2");
    const RunResult whole = run({"-o", "out.pdf", "paged.txt"});
    EXPECT_EQ(whole.out, "paged.txt: 4 pages written to out.pdf\n");
}

TEST_F(QuilletPrint, PageRangesPrintOnlyTheirPagesNumberedAsInTheWholeFile) {
    // Form feeds make the pages: one every ten lines.
    std::string paged = pagedLines();
    for (std::size_t at = paged.find(" line 10\n"); at != std::string::npos;
         at = paged.find(" line 10\n", at + 1))
        paged.insert(paged.find('\n', at) + 1, "\f");
    folder.write("paged.txt", paged);
    struct Case {
        std::vector<std::string> args;
        // Counts PDF pages. With -2 one of them carries two pages of the listing, so sheets can be
        // smaller than the number of pages shown.
        int sheets;
        std::vector<int> shown;  // the pages whose text is in the PDF
    };
    // With -2 the pairs are 1-2 and 3-4, and a sheet prints whole. Asking for 3 brings 4 along on
    // one sheet; asking for 2-3 touches both sheets, so all four pages appear.
    const Case cases[] = {
        {{"--pages", "2-3"}, 2, {2, 3}},
        {{"--pages", "4,1"}, 2, {1, 4}},
        {{"--pages", "3-"}, 2, {3, 4}},
        {{"-2", "--pages", "3"}, 1, {3, 4}},
        {{"-2", "--pages", "2-3"}, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args{"-o", "out.pdf", "-q", "--title", "r{Page %p of %P}"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("paged.txt");
        const RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pdfInfo(folder / "out.pdf", "Pages"), std::to_string(c.sheets));
        const std::string t = text("out.pdf");
        for (int page = 1; page <= 4; ++page) {
            // The loop visits all four pages and not just the wanted ones, so a page that prints
            // without being asked for fails the test as well.
            const bool wanted = std::count(c.shown.begin(), c.shown.end(), page) > 0;
            const std::string p = std::to_string(page);
            // The total stays 4 and the numbers stay those of the full file, even when the PDF
            // holds only one or two sheets.
            EXPECT_EQ(contains(t, "Page " + p + " of 4"), wanted) << page;
            EXPECT_EQ(contains(t, "text of page " + p + " line 1\n") ||
                          contains(t, "text of page " + p + " line 1 "),
                      wanted)
                << page;
        }
    }
}

TEST_F(QuilletPrint, BadListingOptionsPrintNothing) {
    folder.write("short.txt", "just one page\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Page 2 is a well-formed request that fails only against this one-page document, so it gives
    // status 1. The other three are wrong by the command line alone and give status 2.
    const Case cases[] = {
        {{"--pages", "2"}, 1, "Pages: \"2\" asks for page 2, but the document has 1 page."},
        {{"--pages", "5-3"}, 2, "--pages: \"5-3\" runs backwards."},
        {{"--tab-width", "20"}, 2, "--tab-width \"20\""},
        {{"--encoding", "KLINGON"}, 2, "--encoding: \"KLINGON\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-o", "bad.pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("short.txt");
        const RunResult r = run(args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        // The cases share the name bad.pdf, so a file left behind by one of them would fail the
        // later ones too.
        EXPECT_FALSE(std::filesystem::exists(folder / "bad.pdf")) << c.message;
    }
}

TEST_F(QuilletPrint, WithoutAProfileTabsFormFeedsAndEncodingsAreHandled) {
    // The form feed stands in the middle of a line. The text after it goes to a new page, which
    // makes the 2 pages expected below.
    folder.write("tabs.c", "#define\tSTDIO_H\t1\nnext\fafter the feed\n");
    std::string latin1;
    // The literal is broken after \xDF because a hex escape takes as many hex digits as follow it:
    // written in one piece, the "e" would become part of the escape.
    for (int i = 0; i < 30; ++i)
        latin1 +=
            "Gr\xFC\xDF"
            "e aus K\xF6ln, sch\xF6ne \xC4pfel und s\xFC\xDF"
            "e Tr\xE4ume.\n";
    folder.write("latin1.txt", latin1);

    // Printed at its stops, the tab reads back as the tab it was from the tagged PDF, and as
    // the blanks that fill to the stop from an untagged one.
    ASSERT_EQ(run({"-o", "tabs.pdf", "-q", "tabs.c"}).status, 0);
    EXPECT_EQ(pdfInfo(folder / "tabs.pdf", "Pages"), "2");
    const std::string t = text("tabs.pdf");
    EXPECT_TRUE(contains(t, "#define\tSTDIO_H\t1")) << t;
    EXPECT_FALSE(contains(t, "\u25CB"));
    ASSERT_EQ(run({"-o", "plain.pdf", "-q", "--no-tags", "tabs.c"}).status, 0);
    // With stops 8 columns apart, "#define" ends at column 7 and "STDIO_H" at column 15, so a
    // single blank reaches the next stop both times.
    EXPECT_TRUE(contains(text("plain.pdf"), "#define STDIO_H 1")) << text("plain.pdf");

    ASSERT_EQ(run({"-o", "latin1.pdf", "-q", "latin1.txt"}).status, 0);
    // No encoding is named here, so the program has to find out by itself that the bytes FC and DF
    // are not UTF-8 and mean "ü" and "ß".
    EXPECT_TRUE(contains(text("latin1.pdf"), "Gr\u00FC\u00DFe aus K\u00F6ln"));
    // Named, the same bytes read as code page 850.
    ASSERT_EQ(run({"-o", "cp850.pdf", "-q", "--encoding", "CP850", "latin1.txt"}).status, 0);
    // In code page 850 byte FC is a superscript three and DF an upper half block. Seeing them
    // shows that the option wins over the program's own choice.
    EXPECT_TRUE(contains(text("cp850.pdf"), "Gr\u00B3\u2580e"));
}

TEST_F(QuilletPrint, LandscapeTurnsThePdfPageAndWidensTheColumn) {
    // The line has 5 + 100 + 3 = 108 characters. At 10 points and 0.6 em each that is 648 points:
    // too wide for A4 upright at 595, but within the 841 of A4 on its side.
    folder.write("wide.txt", "start" + std::string(100, '=') + "END\n");
    struct Case {
        std::vector<std::string> orientation;
        const char* size;
        bool wholeLine;
    };
    // The last case gives both directions, and the later option wins.
    const Case cases[] = {
        {{}, "595.27", false},
        {{"-r"}, "841.89", true},
        {{"--landscape"}, "841.89", true},
        {{"-r", "--portrait"}, "595.27", false},
    };
    for (const Case& c : cases) {
        // The paper is named outright, so the widths expected above do not depend on a default
        // paper size.
        std::vector<std::string> args{
            "-o", "out.pdf", "-q", "--size", "10", "--option", "media=iso_a4_210x297mm"};
        args.insert(args.end(), c.orientation.begin(), c.orientation.end());
        args.push_back("wide.txt");
        const RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(pdfInfo(folder / "out.pdf", "Page size").starts_with(c.size))
            << pdfInfo(folder / "out.pdf", "Page size");
        // Checked both ways: in portrait the end of the line must be missing, which proves that
        // the landscape result comes from the wider column.
        EXPECT_EQ(contains(text("out.pdf"), "END"), c.wholeLine);
    }
}

TEST_F(QuilletPrint, AutomaticNameNeverReplacesAFile) {
    folder.write("a.txt", "alpha\n");
    // The contents are not a PDF at all. That the name is taken is enough to make the program
    // choose another.
    folder.write("a.pdf", "keep me");
    // The order matters: the first run finds a.pdf taken and writes a-1.pdf, and the second then
    // finds both taken and goes on to a-2.pdf.
    for (const char* expected : {"a-1.pdf", "a-2.pdf"}) {
        const RunResult r = run({"a.txt"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, expected)) << r.out;
        EXPECT_TRUE(contains(text(expected), "alpha"));
    }
    EXPECT_EQ(folder.read("a.pdf"), "keep me");
}

// Runs started together all find NAME.pdf free; each must still end with a name of its own.
TEST_F(QuilletPrint, RunsStartedTogetherEachTakeTheirOwnAutomaticName) {
    folder.write("b.txt", numberedLines(2000));
    constexpr int kRuns = 6;
    std::vector<std::future<RunResult>> runs;
    // std::launch::async starts a thread for each run. Under the default policy a run could wait
    // until get() is called, and the runs would then follow one another without ever competing for
    // a name.
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(std::async(std::launch::async, [this] { return run({"-q", "b.txt"}); }));
    // get() waits for its run to end, so after this loop nothing is still writing and the folder's
    // names can be compared.
    for (auto& finished : runs) {
        const RunResult r = finished.get();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    // Six runs give b.pdf and b-1.pdf to b-5.pdf beside the source. Comparing the full list also
    // catches a temporary file left behind. Both lists are sorted because a folder is not read in
    // a fixed order.
    std::vector<std::string> expected{"b.pdf", "b.txt"};
    for (int n = 1; n < kRuns; ++n)
        expected.push_back("b-" + std::to_string(n) + ".pdf");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected) {
        if (name.ends_with(".pdf")) {
            // The last source line is looked for in each PDF, so a file that was cut short or only
            // reserved its name would fail.
            EXPECT_TRUE(contains(text(name), "source line 2000")) << name;
        }
    }
}

// Without -o the PDF is NAME.pdf in the current folder, as --help says, wherever the source is.
TEST_F(QuilletPrint, AutomaticNameIsTheSourceNameInTheCurrentFolder) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // An extension is replaced and a name without one gets .pdf added. A leading dot belongs to
    // the name and starts no extension, so ".profile" becomes ".profile.pdf" and not ".pdf".
    const Case cases[] = {
        {"sub/notes.txt", "notes.pdf"},
        {"Makefile", "Makefile.pdf"},
        {".profile", ".profile.pdf"},
        {"sub/.hidden.txt", ".hidden.pdf"},
    };
    // Has to exist before the loop, which puts two of the sources in it.
    std::filesystem::create_directory(folder / "sub");
    for (const Case& c : cases) {
        folder.write(c.source, std::string("from ") + c.source + "\n");
        const RunResult r = run({c.source});
        ASSERT_EQ(r.status, 0) << c.source << ": " << r.err;
        EXPECT_TRUE(
            contains(r.out, std::string(c.source) + ": 1 page written to ./" + c.expected + "\n"))
            << r.out;
        EXPECT_TRUE(contains(text(c.expected), std::string("from ") + c.source)) << c.source;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "sub"))
        EXPECT_NE(entry.path().extension(), ".pdf")
            << "written beside its source: " << entry.path();
}

TEST_F(QuilletPrint, ExplicitOutputReplacesTheFileItNames) {
    folder.write("a.txt", "fresh text\n");
    // The same situation as with an automatic name, with the opposite result: a name given by -o
    // is overwritten and no numbered name is chosen.
    folder.write("out.pdf", "old contents");
    const RunResult r = run({"-o", "out.pdf", "a.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(text("out.pdf"), "fresh text"));
}

TEST_F(QuilletPrint, OutputDashWritesThePdfToStandardOutput) {
    folder.write("a.txt", "to the pipe\n");
    const RunResult r = run({"-o", "-", "a.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 tries only the start of the string, so this is a starts-with test. A
    // report line ahead of the PDF data would fail it.
    ASSERT_EQ(r.out.rfind("%PDF-", 0), 0u) << "standard output holds only the PDF";
    // The report moves to standard error here, since standard output carries the PDF.
    EXPECT_TRUE(contains(r.err, "a.txt: 1 page written to standard output")) << r.err;
    // The captured bytes go back into a file so that the text can be read from them, which shows
    // that the stream is a complete PDF and not just a correct first line.
    folder.write("copy.pdf", r.out);
    EXPECT_TRUE(contains(text("copy.pdf"), "to the pipe"));
    EXPECT_EQ(folder.names().size(), 2u) << "nothing but the input and the copy";
}

TEST_F(QuilletPrint, OutputThroughALinkReplacesTheFileNotTheLink) {
    folder.write("a.txt", "linked\n");
    folder.write("real.pdf", "old");
    // The link's target is relative and is resolved from the link's own folder, so it means the
    // real.pdf written above.
    std::filesystem::create_symlink("real.pdf", folder / "link.pdf");
    const RunResult r = run({"-o", "link.pdf", "a.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Renaming a finished file onto the name given would put a regular file where the link was.
    // The link has to be followed first.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.pdf"));
    EXPECT_TRUE(contains(text("real.pdf"), "linked"));
}

TEST_F(QuilletPrint, ControlCharactersInNamesReachTheTerminalEscaped) {
    // The name holds a sequence that sets a terminal's title, and then U+009B as the UTF-8 bytes
    // C2 9B, a one-character form of escape plus "[". The literal is split because "\x9b" would
    // otherwise take the "2" as another hex digit.
    const std::string name =
        "evil\x1b]0;owned\x07\xc2\x9b"
        "2J.txt";
    // The length is passed because a string built from the bare literal would end at the NUL, and
    // the NUL is what makes the file binary.
    folder.write(name, std::string("bin\0ary", 7));
    const RunResult r = run({"-o", "out.pdf", name});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "evil\\x1b]0;owned\\x07\\u009b2J.txt: is a binary file")) << r.err;
    EXPECT_FALSE(contains(r.err, "\x1b")) << "a raw escape reached the terminal";
    EXPECT_FALSE(contains(r.err, "\x07"));
    // The report of a successful run goes to standard output and has to escape names in the same
    // way as the error messages do.
    folder.write("ok\ttab.txt", "fine\n");
    const RunResult printed = run({"ok\ttab.txt"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(contains(printed.out, "ok\\ttab.txt: 1 page written to ")) << printed.out;
}

TEST_F(QuilletPrint, PipesAndDevicesAsFilesPointToDash) {
    // Nobody opens this pipe for writing, so a program that opened it for reading in the usual way
    // would wait here without end. The refusal has to come before that.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // A braced list in a range-for needs elements of one type, so the literal is wrapped in
    // std::string to match the path of the pipe.
    for (const std::string& device : {folder / "pipe", std::string("/dev/null")}) {
        const RunResult r = run({"-o", "out.pdf", device}, "piped text\n");
        EXPECT_EQ(r.status, 1) << device;
        EXPECT_TRUE(contains(r.err, "give it as \"-\" (standard input) instead")) << r.err;
    }
    // The same input is accepted once it is named as the messages advise.
    const RunResult dash = run({"-o", "out.pdf", "-"}, "piped text\n");
    EXPECT_EQ(dash.status, 0) << dash.err;
}

TEST_F(QuilletPrint, FailedJobLeavesAnExplicitOutputAlone) {
    folder.write("out.pdf", "old contents");
    const RunResult r = run({"-o", "out.pdf", "missing.txt"});
    EXPECT_EQ(r.status, 1);
    // The old contents survive only if the output is left untouched until the input has been read.
    // Opening it for writing first would empty it.
    EXPECT_EQ(folder.read("out.pdf"), "old contents");
}

TEST_F(QuilletPrint, OutputNeverReplacesTheFileBeingPrinted) {
    folder.write("a.txt", "precious\n");
    std::filesystem::create_symlink("a.txt", folder / "link.pdf");
    // The first name is the source itself and the second reaches it through a link, so comparing
    // the two names as text would not be enough.
    for (const char* output : {"a.txt", "link.pdf"}) {
        const RunResult r = run({"-o", output, "a.txt"});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_TRUE(contains(r.err, "quillet-print: a.txt: -o names the file being printed"))
            << r.err;
    }
    EXPECT_EQ(folder.read("a.txt"), "precious\n");
}

TEST_F(QuilletPrint, StandardInputIsPrintedAndItsCopyRemoved) {
    // A second folder serves as TMPDIR, which keeps the program's temporary files apart from its
    // output and lets the last check ask for an empty folder. The run goes through runProgram
    // because run() has no way to set the environment.
    TempFolder tmp;
    const RunResult r =
        runProgram({kQuilletPrint, "--title", "l{%f}", "-"},
                   RunSettings{folder.path(), "piped line\n", {"TMPDIR=" + tmp.path()}, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(folder.has("stdin.pdf")) << r.out;
    const std::string t = text("stdin.pdf");
    EXPECT_TRUE(contains(t, "piped line"));
    // With no file name to show, %f in the title prints "stdin", and the automatic output name is
    // built from the same word.
    EXPECT_TRUE(contains(t, "stdin"));
    EXPECT_TRUE(tmp.names().empty());
}

// UTF-16 holds a NUL byte in every ASCII character: decoded first, it is text, from a file
// or from standard input, by its mark or by --encoding.
TEST_F(QuilletPrint, UtfSixteenPrintsAsText) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the literal's full length; a plain literal would be cut
    // at its first NUL. FF FE is the little-endian byte order mark, and each character follows
    // with its low byte first.
    const std::string marked = "\xFF\xFEG\0r\0\xFC\0n\0\n\0"s;  // "Grün"
    const std::string unmarked = "G\0r\0\xFC\0n\0\n\0"s;
    folder.write("marked.txt", marked);
    folder.write("unmarked.txt", unmarked);
    // "UTF-16" leaves the byte order to the mark, so it is used with the marked file. The unmarked
    // bytes need "UTF-16LE", which states the order.
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"-o", "out.pdf", "marked.txt"}, ""},
        {{"-o", "out.pdf", "--encoding", "UTF-16", "marked.txt"}, ""},
        {{"-o", "out.pdf", "--encoding", "UTF-16LE", "unmarked.txt"}, ""},
        {{"-o", "out.pdf", "-"}, marked},
        {{"-o", "out.pdf", "--encoding=UTF-16LE", "-"}, unmarked},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args, c.input);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(text("out.pdf"), "Gr\u00FCn")) << c.args.back();
    }
    // Read as bytes, the same file is binary.
    EXPECT_TRUE(contains(run({"--encoding", "lines", "unmarked.txt"}).err, "is a binary file"));
}

// The PDF destination has no print server to hand a job attribute to: it says so, naming
// what it takes.
TEST_F(QuilletPrint, ThePdfDestinationRefusesJobAttributesItCannotHonour) {
    folder.write("a.txt", "a\n");
    const RunResult r = run({"--option", "number-up=2", "-o", "a.pdf", "a.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err,
                         "--option number-up=2: the PDF destination has no such option (it takes "
                         "media, orientation-requested, sides, output-folder)"))
        << r.err;
    // The file itself could be printed, but a refused option stops the job before any PDF appears.
    EXPECT_FALSE(folder.has("a.pdf"));
    // IPP's numbers turn the page here too.
    ASSERT_EQ(run({"--option", "orientation-requested=4", "-o", "b.pdf", "a.txt"}).status, 0);
    // This is A4 on its side, the result -r gives elsewhere in these tests.
    EXPECT_TRUE(contains(pdfInfo(folder / "b.pdf", "Page size"), "841.89 x 595.276"));
}

// As with every peer: no file named and standard input not a terminal, it is printed.
TEST_F(QuilletPrint, WithoutAFileStandardInputIsPrinted) {
    // There is no "-" among the arguments: the absence of a file name is enough, and the result is
    // named stdin.pdf as with "-".
    const RunResult r = run({"--title", "l{%f}"}, "from a pipe\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(folder.has("stdin.pdf")) << r.out;
    EXPECT_TRUE(contains(text("stdin.pdf"), "from a pipe"));
    const RunResult out = run({"-o", "-"}, "to standard output\n");
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(out.out.starts_with("%PDF-"));

    // GTEST_SKIP leaves the test at once, so it stands after the pipe checks, which need no
    // terminal and have already run.
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "no script(1) for a terminal";
    // On a terminal nobody is piping anything: the usage is shown.
    const RunResult terminal = runProgram({"/usr/bin/script", "-qec", kQuilletPrint, "/dev/null"},
                                          RunSettings{folder.path(), {}, {}, {}});
    // script gives the program a pseudo-terminal, where standard output and standard error arrive
    // as one stream. The message is therefore looked for in out and not in err.
    EXPECT_TRUE(contains(terminal.out, "quillet-print: no file to print")) << terminal.out;
}

// Printers and viewers expect a Letter page of 612 x 792 points, not its whole millimetres.
TEST_F(QuilletPrint, LetterAndLegalPagesHaveTheirExactSizeInPoints) {
    folder.write("a.txt", "a\n");
    // Letter is 8.5 x 11 inches, so 8.5 x 72 = 612 and 11 x 72 = 792 points. Rounded to 216 x 279
    // mm it would come out as about 612.28 x 790.87. Legal is 14 inches high: 14 x 72 = 1008.
    const struct {
        const char* paper;
        std::vector<std::string> args;
        const char* size;
    } cases[] = {
        {"letter", {}, "612 x 792 pts (letter)"},
        {"letter", {"-r"}, "792 x 612 pts (letter)"},
        {"legal", {}, "612 x 1008 pts"},
        {"a4", {}, "595.276 x 841.89 pts (A4)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "a.pdf", "a.txt"});
        // runProgram takes the complete command line, so the program's path goes first. The paper
        // is chosen through the PAPERSIZE variable and not through an option.
        std::vector<std::string> argv{kQuilletPrint};
        argv.insert(argv.end(), args.begin(), args.end());
        const RunResult r = runProgram(
            argv, RunSettings{folder.path(), {}, {std::string("PAPERSIZE=") + c.paper}, {}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pdfInfo(folder / "a.pdf", "Page size"), c.size) << c.paper;
    }
}

TEST_F(QuilletPrint, EmptyFilePrintsOnePage) {
    folder.write("empty.txt", "");
    const RunResult r = run({"-o", "e.pdf", "--title", "c{%p of %P}", "empty.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // No lines still make one page, so the title has a place to print and %P gives 1 and not 0.
    EXPECT_EQ(pdfInfo(folder / "e.pdf", "Pages"), "1");
    EXPECT_TRUE(contains(text("e.pdf"), "1 of 1"));
}

TEST_F(QuilletPrint, CharactersNoFontHasAreReportedOnceEachPerJob) {
    // Private-use characters, one of them twice; the CJK line has fonts and is not reported.
    folder.write("pua.txt", "a\xEE\x80\x80 b\xF4\x8F\xBF\xBD\n\xE5\x9C\x93\xEE\x80\x80\n");
    folder.write("plain.txt", "nothing missing\n");
    // pua.txt is named twice and each naming is a job of its own, so its message is expected
    // twice. The file between them must add nothing.
    const RunResult r = run({"-q", "--encoding", "UTF-8", "pua.txt", "plain.txt", "pua.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line =
        "quillet-print: pua.txt: 2 characters have no glyph in any installed font: "
        "U+E000, U+10FFFD\n";
    // Three missing characters occur in the file but the message counts 2, because U+E000 is
    // counted once. Equality also rules out any message about plain.txt.
    EXPECT_EQ(r.err, line + line);
    EXPECT_TRUE(contains(text("pua.pdf"), "\xE5\x9C\x93"));
}

TEST_F(QuilletPrint, AutoSizeReportsTheSizeItChose) {
    // The longest line decides the size; the short one must not pull it upward.
    folder.write("wide.txt", std::string(150, 'w') + "\nshort\n");
    const RunResult r = run({"--size", "auto", "-o", "w.pdf", "wide.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Courier advances 0.6 em; the PDF destination prints the whole 595.3-point A4 width:
    // 150 x 0.6 x 6 = 540 points fit, 150 x 0.6 x 7 = 630 do not.
    EXPECT_TRUE(contains(r.err, "quillet-print: AutoSize chose 6 points for wide.txt\n")) << r.err;
}

TEST_F(QuilletPrint, UsageErrorsExitTwoWithTheUsageLine) {
    folder.write("f.txt", "x\n");
    // These are all refused from the command line, before anything prints. The 40-letter font name
    // is a usage error too, unlike an unknown family of ordinary length, which is replaced with a
    // warning.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "f.txt"},
        {"--top", "abc", "f.txt"},
        {"--margins", "1,2", "f.txt"},
        {"--size", "0", "f.txt"},
        {"--size", "-4", "f.txt"},
        {"--size", "5000", "f.txt"},
        {"--size", "ten", "f.txt"},
        {"--profile", "nope.ini", "f.txt"},
        {"--font", std::string(40, 'F'), "f.txt"},
    };
    for (const auto& args : cases) {
        const RunResult r = run(args);
        const std::string shown = args.empty() ? "(no arguments)" : args.front();
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_TRUE(r.err.starts_with("quillet-print: ")) << r.err;
        EXPECT_TRUE(contains(r.err, "usage: quillet-print")) << r.err;
    }
    // The source is still the only file in the folder, so none of the refused runs left any
    // output.
    EXPECT_TRUE(folder.names() == std::vector<std::string>{"f.txt"});
}

TEST_F(QuilletPrint, MessagesEscapeValuesAndSayWhatHappened) {
    folder.write("f.txt", "x\n");
    // An option's value is echoed with its escape bytes shown, not obeyed by the terminal.
    const RunResult encoding = run({"--encoding", "x\033[31m", "f.txt"});
    EXPECT_EQ(encoding.status, 2);
    EXPECT_EQ(encoding.err.find('\033'), std::string::npos) << encoding.err;
    EXPECT_TRUE(contains(encoding.err, "x\\x1b[31m")) << encoding.err;
    // The built-in destination's name has no case, like every queue name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-d", "pdf", "-o", "lower.pdf", "f.txt"},
          std::vector<std::string>{"-d", "Pdf", "-q", "f.txt"}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << args[1] << ": " << r.err;
    }
    EXPECT_TRUE(folder.has("lower.pdf"));
    // The second run had no -o, so this file shows that "Pdf" led to the PDF destination and its
    // automatic name.
    EXPECT_TRUE(folder.has("f.pdf"));
    // --force allows a negative margin, as --help says; without it, it is a usage error.
    folder.write("words.txt", "the words of a longer line\n");
    const RunResult forced = run({"--left", "-1", "--force", "-o", "negative.pdf", "words.txt"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // The line starts a centimetre left of the paper's edge.
    EXPECT_TRUE(contains(text("negative.pdf"), "words of a longer line"));
    // The first word falls off the paper while the rest of the line stays, so the margin was
    // applied and not quietly raised to zero.
    EXPECT_FALSE(contains(text("negative.pdf"), "the words"));
    const RunResult unforced = run({"--left", "-1", "-o", "refused.pdf", "words.txt"});
    EXPECT_EQ(unforced.status, 2) << unforced.err;
    EXPECT_TRUE(contains(unforced.err, "--left: a negative margin")) << unforced.err;
    EXPECT_TRUE(contains(unforced.err, "--force")) << unforced.err;
    EXPECT_FALSE(folder.has("refused.pdf"));
    // A family no installed font has is replaced, and the user is told by what.
    const RunResult typo = run({"--font", "Couirer", "-o", "typo.pdf", "f.txt"});
    // A wrong family name does not stop the job: the text prints in another font and the status
    // stays 0.
    EXPECT_EQ(typo.status, 0) << typo.err;
    EXPECT_TRUE(contains(typo.err,
                         "quillet-print: --font \"Couirer\": no installed font has that "
                         "name; printing in \""))
        << typo.err;
    // The family is matched without regard to case, and the generic name "monospace" counts as
    // known, so none of the three may cause a message. DejaVu Sans Mono has to be installed for
    // this test.
    for (const char* family : {"DejaVu Sans Mono", "dejavu sans mono", "monospace"}) {
        const RunResult known = run({"--font", family, "-q", "-o", "known.pdf", "f.txt"});
        EXPECT_EQ(known.status, 0) << known.err;
        EXPECT_EQ(known.err, "") << family;
    }
}

TEST_F(QuilletPrint, ABadEncodingInTheProfileNamesTheProfileAndTheOption) {
    folder.write("f.txt", "x\n");
    AppState state;
    state.currentQueue = makePdfQueue();
    state.listing.encoding = "NO-SUCH-ENCODING";
    // The profile is written by the program's own saveProfile, so the test does not depend on the
    // file's layout. The runs below pick it up from their folder without a --profile option.
    ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
    const RunResult r = run({"-o", "out.pdf", "f.txt"});
    // The command line itself is correct and the fault lies in the profile, so the status is 1 and
    // not the 2 of a usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "QUILLET.INI: its textEncoding: \"NO-SUCH-ENCODING\"")) << r.err;
    EXPECT_TRUE(contains(r.err, "--encoding")) << r.err;
    EXPECT_FALSE(folder.has("out.pdf"));
    // --encoding given overrides the profile's, which then does not matter.
    const RunResult given = run({"--encoding", "UTF-8", "-o", "out.pdf", "f.txt"});
    EXPECT_EQ(given.status, 0) << given.err;
}

TEST_F(QuilletPrint, APathLongerThanAnyStoredFieldPrintsWhole) {
    // File systems commonly limit one name to 255 bytes, so the length is spread over a folder of
    // 240 and a file name of 34 characters.
    const std::filesystem::path deep = folder / std::string(240, 'd');
    std::filesystem::create_directory(deep);
    const std::string path = (deep / (std::string(30, 'f') + ".txt")).string();
    // The name parts and separators add 276 characters to the temporary folder's path, so any
    // folder path of five or more characters gets past 280. The check guards the test's own
    // premise.
    ASSERT_GT(path.size(), 280u);
    { std::ofstream(path) << "long path\n"; }
    const RunResult r = run({"-o", "x.pdf", "--title", "c{%f}", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(text("x.pdf"), std::string(30, 'f') + ".txt")) << "the title shows %f";
    EXPECT_TRUE(contains(text("x.pdf"), "long path"));
}

TEST_F(QuilletPrint, EachBadFileGetsItsOwnLineAndTheRestPrint) {
    folder.write("good.txt", "fine\n");
    // The explicit length of 6 keeps the NUL and the two bytes after it, which a string made from
    // the bare literal would lose.
    folder.write("binary.dat", std::string("ELF\0\1\2", 6));
    std::filesystem::create_directory(folder / "adir");
    // The good file comes last, so a program that gave up at the first bad one would leave no
    // good.pdf.
    const RunResult r = run({"adir", "binary.dat", "missing.txt", "good.txt"});
    // One failure among the files is enough for status 1, even though another file printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "quillet-print: adir: is a directory")) << r.err;
    EXPECT_TRUE(contains(r.err, "quillet-print: binary.dat: is a binary file")) << r.err;
    EXPECT_TRUE(contains(r.err, "quillet-print: missing.txt: cannot read: No such file")) << r.err;
    // One newline for each bad file: a second line about any of them, or a word about good.txt,
    // would change the count.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_TRUE(folder.has("good.pdf"));
    EXPECT_FALSE(folder.has("adir.pdf") || folder.has("binary.pdf") || folder.has("missing.pdf"));
}

TEST_F(QuilletPrint, SetUpFailuresExitOne) {
    folder.write("f.txt", "x\n");
    const RunResult queue = run({"-d", "NoSuchQueue", "f.txt"});
    EXPECT_EQ(queue.status, 1);
    EXPECT_TRUE(contains(queue.err, "no printer queue \"NoSuchQueue\"")) << queue.err;
    // Together the margins take 30 cm and A4 is 21 cm wide. Each value is acceptable alone, so
    // this shows up only against the paper and gives status 1.
    const RunResult margins = run({"--left", "15", "--right", "15", "f.txt"});
    EXPECT_EQ(margins.status, 1);
    EXPECT_TRUE(contains(margins.err, "quillet-print: f.txt: the margins leave no room"))
        << margins.err;
    const RunResult option = run({"--option", "media=Bogus", "f.txt"});
    EXPECT_EQ(option.status, 1);
    EXPECT_TRUE(contains(option.err, "quillet-print: --option: ")) << option.err;
    EXPECT_TRUE(contains(option.err, "Bogus")) << option.err;
    folder.write("wide.txt", std::string(250, 'w') + "\n");
    // Margins of 9 cm each leave 3 cm of A4, about 85 points. Even at 1 point, 250 characters of
    // 0.6 em need 150 points, so there is no size for AutoSize to choose.
    const RunResult tooWide = run({"--size", "auto", "--left", "9", "--right", "9", "wide.txt"});
    EXPECT_EQ(tooWide.status, 1);
    EXPECT_TRUE(contains(tooWide.err, "quillet-print: wide.txt: AutoSize")) << tooWide.err;
    EXPECT_FALSE(folder.has("wide.pdf"));
}

TEST_F(QuilletPrint, HelpVersionAndFonts) {
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "usage: quillet-print"));
    EXPECT_TRUE(contains(help.out, "Examples:"));
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("quillet-print ")) << version.out;
    EXPECT_TRUE(contains(version.out, "GPL-3.0-or-later")) << version.out;
    const RunResult fonts = run({"--list-fonts"});
    EXPECT_EQ(fonts.status, 0);
    // The newline ends the name, so "DejaVu Sans Mono" alone would not satisfy the check.
    EXPECT_TRUE(contains(fonts.out, "DejaVu Sans\n")) << fonts.out;
}

TEST_F(QuilletPrint, ListsTheLanguagesItHighlights) {
    const RunResult r = run({"--list-languages"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The leading newline ties the name to the start of a line, and the blank after it keeps a
    // longer name that begins with "python" from matching.
    EXPECT_TRUE(contains(r.out, "\npython ")) << r.out;
    EXPECT_TRUE(contains(r.out, "C, ")) << "a definition lists the names that select it";
}

// Reddish pixels on the first page at 50 dpi: comments are grey, keywords blue, numbers red.
std::size_t redPixels(const std::filesystem::path& pdf) {
    // Given no output name, pdftoppm writes the image to standard output, so the picture is taken
    // from the captured text.
    const std::string ppm =
        runProgram({"/usr/bin/pdftoppm", "-r", "50", "-f", "1", "-l", "1", pdf.string()},
                   RunSettings{"/", {}, {}, {}})
            .out;
    // The header is three lines: the format, the width and height, and the largest value. The loop
    // stops at the third newline and the pixels begin just after it. With fewer newlines the count
    // starts at the end and gives 0.
    std::size_t at = 0;
    for (int fields = 0; fields < 3 && at != std::string::npos; ++fields)
        at = ppm.find('\n', at + 1);
    std::size_t red = 0;
    for (std::size_t i = at == std::string::npos ? ppm.size() : at + 1; i + 2 < ppm.size();
         i += 3) {
        // Plain char may be signed, and a byte of 200 would then read as -56 and spoil the
        // difference.
        const int r = static_cast<unsigned char>(ppm[i]),
                  g = static_cast<unsigned char>(ppm[i + 1]);
        // White, grey and black have nearly equal red and green, so their difference is close to
        // 0. A pixel of 200, 30, 30 gives 170 and counts.
        red += r - g > 60 ? 1 : 0;
    }
    return red;
}

TEST_F(QuilletPrint, HighlightsInColourOrInBlack) {
    // The comment, the keyword and the number give three kinds of token, but only the numbers may
    // come out red. Forty lines of them put the count well above stray pixels.
    std::string source = "/* numbers */\n";
    for (int i = 0; i < 40; ++i)
        source += "int n" + std::to_string(i) + " = 1234567890;\n";
    folder.write("numbers.c", source);
    const RunResult plain = run({"-o", "plain.pdf", "numbers.c"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Without --highlight nothing is coloured. This is the base that the coloured run is compared
    // with.
    EXPECT_EQ(redPixels(folder / "plain.pdf"), 0u);
    const RunResult colour = run({"-o", "colour.pdf", "--highlight", "auto", "numbers.c"});
    ASSERT_EQ(colour.status, 0) << colour.err;
    EXPECT_EQ(colour.err, "");
    EXPECT_GT(redPixels(folder / "colour.pdf"), 20u);
    // Highlighting may change colours only. Different text would mean that it moved or lost
    // something.
    EXPECT_EQ(text("colour.pdf"), text("plain.pdf")) << "the same words in the same places";
    // Here the language is named instead of found by "auto", and the mono style has to keep the
    // highlighted page free of red.
    const RunResult mono =
        run({"-o", "mono.pdf", "--highlight", "c", "--style", "mono", "numbers.c"});
    ASSERT_EQ(mono.status, 0) << mono.err;
    EXPECT_EQ(redPixels(folder / "mono.pdf"), 0u);
}

}  // namespace
}  // namespace quillet::testing
