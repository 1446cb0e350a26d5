// Several files printed as one document with quillet-print: the PDF read back page by page,
// its outline and the index's links as qpdf reports them, folders, and one job on a queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "cli/program_runner.h"

namespace quillet::testing {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// -f and -l name the same page, so just that one is read, and the last "-" sends the text to
// standard output. -layout keeps columns side by side, which the checks on two-up sheets and index
// rows rely on.
std::string pageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return runProgram({"/usr/bin/pdftotext", "-layout", "-f", n, "-l", n, pdf, "-"},
                      RunSettings{"/", {}, {}, {}})
        .out;
}

// --json-key limits the output to one top-level key, so the patterns below cannot match in another
// part of the report.
std::string qpdfJson(const std::string& pdf, const std::string& key) {
    return runProgram({"/usr/bin/qpdf", "--json", "--json-key=" + key, pdf},
                      RunSettings{"/", {}, {}, {}})
        .out;
}

struct OutlineEntry {
    std::string title;
    int page;  // from 1
    // Lets whole lists be compared in one EXPECT_EQ, in order; the stream operator below makes a
    // mismatch readable as "a.txt@3".
    bool operator==(const OutlineEntry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OutlineEntry& e) {
    return out << e.title << "@" << e.page;
}

std::vector<OutlineEntry> outlineOf(const std::string& pdf) {
    const std::string json = qpdfJson(pdf, "outlines");
    // Takes the page number before the title, in the order the report has them. [^}]*? does not
    // cross a closing brace, so a number cannot be paired with the title of another entry. Group 1
    // is the page, group 2 the title, hence the swapped order when an entry is stored.
    const std::regex entry(R"re("destpageposfrom1": (\d+),[^}]*?"title": "([^"]*)")re");
    std::vector<OutlineEntry> found;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), entry);
         it != std::sregex_iterator(); ++it)
        found.push_back({(*it)[2], std::stoi((*it)[1])});
    return found;
}

// The page (from 1) each link annotation leads to, in the order of the objects.
std::vector<int> linkTargetsOf(const std::string& pdf) {
    // Two reports are needed: the objects tell which page object a link points to, and the page
    // list tells where that object stands in the document.
    const std::string objects = qpdfJson(pdf, "qpdf");
    const std::string pages = qpdfJson(pdf, "pages");
    // Captures the object number of the destination, and only where the same dictionary goes on to
    // call itself a link.
    const std::regex link(R"re("/Dest": \[\s*"(\d+) 0 R"[^}]*?"/Subtype": "/Link")re");
    std::vector<int> targets;
    for (auto it = std::sregex_iterator(objects.begin(), objects.end(), link);
         it != std::sregex_iterator(); ++it) {
        // For a destination of 12 this looks for "object": "12 0 R" in the page list; the position
        // is then the next "pageposfrom1" after it.
        const std::string page = "\"object\": \"" + (*it)[1].str() + " 0 R\"";
        const std::size_t at = pages.find(page);
        const std::size_t pos = pages.find("\"pageposfrom1\": ", at);
        // 16 is the length of the searched key with its quotes, colon and space, so atoi starts on
        // the digits. A target that is no page gives 0, which no real page has, and the arithmetic
        // on pos is not reached.
        targets.push_back(at == std::string::npos ? 0 : std::atoi(pages.c_str() + pos + 16));
    }
    return targets;
}

// Each test gets a new fixture and so its own folder with the same three files. The program runs
// inside that folder, so plain names on the command line are enough and the PDFs of one test are
// not seen by another.
class CombinedPrint : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("a.txt", lines("alpha", 130));
        folder.write("b.txt", lines("beta", 30));
        folder.write("c.txt", lines("gamma", 200));
    }
    static std::string lines(const std::string& word, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += word + " line " + std::to_string(i) + "\n";
        return text;
    }
    RunResult run(const std::vector<std::string>& args) {
        return runQuilletPrint(args, folder.path());
    }
    TempFolder folder;
};

// Two pages per sheet, printed on both sides, with an index: a ends its sheet, b ends
// mid-sheet, c takes a sheet and a half; every file starts on a front.
TEST_F(CombinedPrint, ReviewPackStartsEachFileOnAFrontWithItsOwnAndTheDocumentsPages) {
    const RunResult r =
        run({"-o", "pack.pdf", "--index", "-2", "--option", "sides=two-sided-long-edge", "--title",
             "l{%f}, r{Page %p of %P / doc %n of %N}", "a.txt", "b.txt", "c.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "a.txt and 2 more files: 6 pages written to pack.pdf")) << r.out;
    const std::string pdf = folder / "pack.pdf";
    // The files have 2 + 1 + 3 = 6 pages, but the PDF counts sides of paper: the index and its
    // blank back, a and a blank back, b and a blank back, then two sides for c, 8 in all. The
    // index is not among the 6.
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "8");

    struct Page {
        int number;
        std::vector<std::string> shows;  // empty: a blank back
    };
    const std::vector<Page> expected = {
        {1, {"Index", "3 files, 6 pages"}},
        {2, {}},
        {3, {"a.txt", "Page 1 of 2 / doc 1 of 6", "Page 2 of 2 / doc 2 of 6", "alpha line 1 "}},
        {4, {}},
        {5, {"b.txt", "Page 1 of 1 / doc 3 of 6", "beta line 30"}},
        {6, {}},
        {7, {"Page 1 of 3 / doc 4 of 6", "Page 2 of 3 / doc 5 of 6"}},
        {8, {"Page 3 of 3 / doc 6 of 6", "gamma line 200"}},
    };
    for (const Page& page : expected) {
        const std::string text = pageText(pdf, page.number);
        SCOPED_TRACE("page " + std::to_string(page.number) + ":\n" + text);
        if (page.shows.empty()) {
            // The text of a blank page may still hold spaces, line ends and a form feed, so
            // anything other than these counts as print.
            EXPECT_EQ(text.find_first_not_of(" \n\f"), std::string::npos);
        }
        for (const std::string& part : page.shows)
            EXPECT_TRUE(contains(text, part)) << part;
    }
    // b fills half of its sheet, and the other half must stay empty: c may not move up into it.
    EXPECT_FALSE(contains(pageText(pdf, 5), "gamma"));

    // The index: each file's first page in the document, its lines, its time.
    const std::string index = pageText(pdf, 1);
    // The rows are matched with patterns because the column gaps and the time vary. b starts on
    // page 3 after the two pages of a, and c on page 4.
    for (const char* row : {R"(a\.txt\s+1\s+130\s+\d{4}-\d\d-\d\d \d\d:\d\d)",
                            R"(b\.txt\s+3\s+30\s+\d{4}-)", R"(c\.txt\s+4\s+200\s+\d{4}-)"})
        EXPECT_TRUE(std::regex_search(index, std::regex(row))) << row << "\n" << index;

    // Outline and links lead to sides of the PDF, so they give 3, 5 and 7 where the index prints
    // the document's own page numbers 1, 3 and 4.
    EXPECT_EQ(outlineOf(pdf),
              (std::vector<OutlineEntry>{{"a.txt", 3}, {"b.txt", 5}, {"c.txt", 7}}));
    EXPECT_EQ(linkTargetsOf(pdf), (std::vector<int>{3, 5, 7}));
    // This entry asks a viewer to show the outline when the document is opened.
    EXPECT_TRUE(contains(qpdfJson(pdf, "qpdf"), R"("/PageMode": "/UseOutlines")"));
    // Tagged, one part per file.
    const std::string structure =
        runProgram({"/usr/bin/pdfinfo", "-struct", pdf}, RunSettings{"/", {}, {}, {}}).out;
    for (const char* part : {"Part \"a.txt\"", "Part \"b.txt\"", "Part \"c.txt\""})
        EXPECT_TRUE(contains(structure, part)) << part;
}

TEST_F(CombinedPrint, OneSidedWithoutDuplexLeavesNoBlankPages) {
    // No -2, no sides option and no index, so nothing calls for blank backs and each file follows
    // directly on the one before.
    const RunResult r = run({"--combine", "-q", "--title", "r{%p/%P %n/%N}", "a.txt", "b.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Named after the first file, as its own PDF would be.
    const std::string pdf = folder / "a.pdf";
    ASSERT_TRUE(folder.has("a.pdf"));
    const int pages = std::stoi(pdfInfo(pdf, "Pages"));
    const std::vector<OutlineEntry> outline = outlineOf(pdf);
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0], (OutlineEntry{"a.txt", 1}));
    EXPECT_EQ(outline[1].title, "b.txt");
    // The page count of a is not fixed in the test but taken from where b begins. If b began on
    // page 4, a would have 3 pages, the document 4, a's last page would read "3/3 3/4" and b's
    // "1/1 4/4".
    const int aPages = outline[1].page - 1;
    EXPECT_EQ(pages, aPages + 1);
    const std::string n = std::to_string(pages);
    EXPECT_TRUE(contains(pageText(pdf, pages), "1/1 " + n + "/" + n));
    EXPECT_TRUE(contains(pageText(pdf, aPages), std::to_string(aPages) + "/" +
                                                    std::to_string(aPages) + " " +
                                                    std::to_string(aPages) + "/" + n));
    // Links belong to the index, which was not asked for; the outline is there without it.
    EXPECT_TRUE(linkTargetsOf(pdf).empty());
}

TEST_F(CombinedPrint, OneFilePrintsWithoutAnOutline) {
    ASSERT_EQ(run({"-o", "one.pdf", "a.txt"}).status, 0);
    EXPECT_TRUE(outlineOf(folder / "one.pdf").empty());
    // The first check could also pass on a report it cannot match, so this one looks for the
    // outline's name in the objects themselves.
    EXPECT_FALSE(contains(qpdfJson(folder / "one.pdf", "qpdf"), "/Outlines"));
}

TEST_F(CombinedPrint, FolderGivesItsTextFilesInNameOrderAndNamesWhatIsLeftOut) {
    std::filesystem::create_directories(folder / "src/a");
    // Written in another order than expected in the PDF, so the result shows sorting: a/ comes
    // before b.c, and y.txt before z.txt.
    folder.write("src/b.c", "int b;\n");
    folder.write("src/a/z.txt", "z\n");
    folder.write("src/a/y.txt", "y\n");
    // The literal is split because E and F are hex digits and would be read as part of \x7f. The
    // length 6 keeps the two zero bytes at the end, which a plain C string would lose.
    folder.write("src/data.bin", std::string("\x7f"
                                             "ELF\0\0",
                                             6));
    folder.write("src/build.log", "log\n");
    const RunResult r = run({"-o", "tree.pdf", "--recursive", "--exclude", "*.log", "src"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The titles carry the path from the folder as it was named on the command line, not the bare
    // file name.
    EXPECT_EQ(outlineOf(folder / "tree.pdf"),
              (std::vector<OutlineEntry>{{"src/a/y.txt", 1}, {"src/a/z.txt", 2}, {"src/b.c", 3}}));
    // Files left out do not make the run fail: the status is 0, and each is named on the error
    // output with its reason.
    EXPECT_TRUE(contains(r.err, "src/data.bin: left out: binary file")) << r.err;
    EXPECT_TRUE(contains(r.err, "src/build.log: left out: excluded by *.log")) << r.err;

    // Without --recursive a folder is refused as before.
    const RunResult plain = run({"-o", "x.pdf", "src"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(contains(plain.err, "is a directory")) << plain.err;
}

TEST_F(CombinedPrint, AFileThatCannotBePrintedStopsTheWholeDocument) {
    // The length is given because the string has a zero byte in the middle and would otherwise end
    // after "a".
    folder.write("bin.dat", std::string("a\0b", 3));
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // In every case the printable a.txt comes first, so a program that wrote as it went along
    // would already have begun the PDF when it met the trouble.
    const std::vector<Case> cases = {
        {{"-o", "x.pdf", "a.txt", "bin.dat"}, "bin.dat: is a binary file"},
        {{"-o", "x.pdf", "a.txt", "gone.txt"}, "gone.txt: cannot read: "},
        {{"-o", "x.pdf", "--pages", "2", "a.txt", "b.txt"}, "page range"},
        {{"-o", "x.pdf", "a.txt", "-"}, "standard input: cannot be part of"},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.error;
        EXPECT_TRUE(contains(r.err, c.error)) << r.err;
        // Refusing is not enough: no partial PDF may be left behind. This also keeps the cases
        // apart, as they all name the same output.
        EXPECT_FALSE(folder.has("x.pdf")) << c.error;
    }
}

}  // namespace
}  // namespace quillet::testing
