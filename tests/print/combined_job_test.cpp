// A document of several files: where each file starts, the blank backs duplex needs, the
// page numbers of the file and of the document, the outline and the index's links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/text_codec.h"
#include "job_fixture.h"
#include "print/autosize.h"
#include "print/sheet_book.h"
#include "support/temp_folder.h"

namespace quillet::testing {
namespace {

// Records the navigation calls beside the drawing, each with the page it was made on.
class NavigatingDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The page is the number of newFrame calls made so far, so it counts from 0: an entry added
    // before the first newFrame is on page 0, one added after two of them is on page 2.
    void addOutlineEntry(std::string_view title) override {
        outline.push_back({std::string(title), static_cast<int>(count("newFrame"))});
    }
    void addPageLink(RECTL area, int32_t targetPage) override {
        links.push_back({area, targetPage, static_cast<int>(count("newFrame"))});
    }
    struct Entry {
        std::string title;
        int page;
        // Lets a whole outline be compared in one EXPECT_EQ, so a missing, doubled or misplaced
        // entry fails as well as a wrong title.
        bool operator==(const Entry&) const = default;
    };
    struct Link {
        RECTL area;
        // Counts output pages from 0, blank and index pages included, like the page field below
        // it, which is the page the link itself lies on.
        int32_t target;
        int page;
    };
    std::vector<Entry> outline;
    std::vector<Link> links;
};

// The texts drawn on each page of the output, joined by " | ".
std::vector<std::string> pageTexts(const RecordingDevice& device) {
    // Starts with one empty page because newFrame separates pages rather than opening them: n
    // calls give n + 1 texts, and a page on which nothing is drawn stays an empty string.
    std::vector<std::string> pages(1);
    for (const RecordedCall& call : device.calls()) {
        if (call.op == "newFrame")
            pages.emplace_back();
        else if (call.op == "charStringAt")
            pages.back() += (pages.back().empty() ? "" : " | ") + encodeUtf8(call.text);
    }
    return pages;
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Owns the input files, the recording device and the job for one test. The device's record only
// grows, so a test that checks pages prints once per fixture; a second run would shift the page
// numbers.
struct CombinedFixture {
    TempFolder folder;
    // Declared before the device, whose initialiser uses it: members are initialised in the order
    // of their declaration.
    FixedPitchMetrics metrics{0.6, 0.2};
    NavigatingDevice device{SIZEL{20000, 28700}, metrics};
    FixedClock clock{DateTime{2003, 12, 1, 9, 5, 3}};
    JobSnapshot job;

    // Three files: 80 lines end mid-sheet, 30 lines take one page, 150 lines three pages
    // (one page per sheet) or two sheets (two pages per sheet, 72 lines a column).
    CombinedFixture() {
        // Only the job's settings are taken from this fixture; its empty path is replaced below.
        const JobFixture base("");
        job = base.job;
        // The left and right parts are drawn as two strings, so pageTexts shows them as "b.txt |
        // file 1/1 doc 3/6": page and page total of the file, then of the document.
        job.layout.titleSpec = "l{%f}, r{file %p/%P doc %n/%N}";
        for (const auto& [name, lines] : std::vector<std::pair<std::string, int>>{
                 {"a.txt", 80}, {"b.txt", 30}, {"c.txt", 150}}) {
            writeWholeFile(folder.file(name), numberedLines(lines));
            job.files.push_back(folder.file(name));
        }
        // A test that replaces the files sets the path again too, to keep it equal to the first of
        // them.
        job.path = job.files.front();
    }
    JobResult run() { return runPrintJob(job, device, clock, {}); }
};

struct StartsCase {
    const char* name;
    bool oneSided;
    bool duplex;
    bool index;
    // In the order of the job's files. Index pages and blank backs before a file are counted, so
    // b.txt starts at 2 in plain duplex with two pages a sheet, but at 4 with an index.
    std::vector<int> firstPages;  // the output page each file starts on, from 0
    std::size_t outputPages;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const StartsCase& c, std::ostream* out) {
    *out << c.name;
}

// The leading colons are needed: inside quillet::testing a bare "testing" would name this
// project's namespace, not GoogleTest's.
class CombinedStarts : public ::testing::TestWithParam<StartsCase> {};

TEST_P(CombinedStarts, EachFileStartsItsOwnSheetAndADuplexOneOnAFront) {
    const StartsCase& c = GetParam();
    CombinedFixture f;
    f.job.layout.oneSided = c.oneSided ? 1 : 0;
    f.job.duplex = c.duplex;
    f.job.index = c.index;
    const JobResult outcome = f.run();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    // Pages are those of the files, 2 + 1 + 3 in each layout, whereas the sheet count below takes
    // in the index and the blank backs.
    EXPECT_EQ(outcome->pageCount, 6);
    EXPECT_EQ(outcome->sheetCount, static_cast<int32_t>(c.outputPages));

    const std::vector<std::string> pages = pageTexts(f.device);
    // Has to stop the test on a mismatch, since the expected first pages index into this vector
    // further down.
    ASSERT_EQ(pages.size(), c.outputPages);
    std::vector<NavigatingDevice::Entry> expected;
    for (std::size_t i = 0; i < f.job.files.size(); ++i)
        expected.push_back({f.job.files[i], c.firstPages[i]});
    // Titles are the paths exactly as the job lists them.
    EXPECT_EQ(f.device.outline, expected);
    for (std::size_t i = 0; i < f.job.files.size(); ++i) {
        const std::string& first = pages[static_cast<std::size_t>(c.firstPages[i])];
        const std::string name = std::string(1, static_cast<char>('a' + i)) + ".txt";
        EXPECT_TRUE(holds(first, name + " | file 1/")) << first;
    }
    // A page between files that no file starts on or runs onto is blank.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const bool isIndex = c.index && page == 0;
        if (!isIndex && !holds(pages[page], ".txt")) {
            EXPECT_EQ(pages[page], "") << "page " << page;
        }
    }
    std::size_t blanks = 0;
    for (const std::string& page : pages)
        blanks += page.empty();
    const std::size_t indexPages = c.index ? 1 : 0;
    // With two pages a sheet, a.txt and b.txt take one output page each and c.txt two, which makes
    // 4.
    const std::size_t filePages = c.oneSided ? 6 : 4;
    // For TwoPerSheetDuplexIndex this is 8 - 4 - 1 = 3: the backs of the index, of a.txt and of
    // b.txt, at pages 1, 3 and 5. The last file gets no padding, so OnePerSheetDuplex ends on an
    // odd total of 7.
    EXPECT_EQ(blanks, c.outputPages - filePages - indexPages);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CombinedStarts,
    ::testing::Values(StartsCase{"OnePerSheet", true, false, false, {0, 2, 3}, 6},
                      StartsCase{"OnePerSheetDuplex", true, true, false, {0, 2, 4}, 7},
                      StartsCase{"TwoPerSheet", false, false, false, {0, 1, 2}, 4},
                      StartsCase{"TwoPerSheetDuplex", false, true, false, {0, 2, 4}, 6},
                      StartsCase{"TwoPerSheetDuplexIndex", false, true, true, {2, 4, 6}, 8},
                      StartsCase{"OnePerSheetIndex", true, false, true, {1, 3, 4}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// With 72 lines a column, 80 lines make 2 pages, 30 make 1 and 150 make 3. The document's number
// goes on from the files before, so c.txt starts at 2 + 1 + 1 = 4.
TEST(CombinedJob, FieldsShowTheFilesPagesAndTheDocumentsPages) {
    CombinedFixture f;
    f.job.layout.oneSided = 0;
    f.job.duplex = true;
    f.job.index = true;
    ASSERT_TRUE(f.run().ok());
    const std::vector<std::string> pages = pageTexts(f.device);
    ASSERT_EQ(pages.size(), 8u);
    // The index's own pages count in no file and not in the document's pages.
    const std::vector<std::pair<std::size_t, std::vector<std::string>>> expected = {
        {2, {"a.txt | file 1/2 doc 1/6", "a.txt | file 2/2 doc 2/6"}},
        {4, {"b.txt | file 1/1 doc 3/6"}},
        {6, {"c.txt | file 1/3 doc 4/6", "c.txt | file 2/3 doc 5/6"}},
        {7, {"c.txt | file 3/3 doc 6/6"}},
    };
    for (const auto& [page, fields] : expected) {
        for (const std::string& field : fields)
            EXPECT_TRUE(holds(pages[page], field)) << page << ": " << pages[page];
    }
    // The right half of a's sheet is its page 2: it ends there, so b.txt does not follow on it.
    EXPECT_FALSE(holds(pages[2], "b.txt"));
}

TEST(CombinedJob, IndexRowsLinkToTheFirstPageOfEachFile) {
    CombinedFixture f;
    f.job.duplex = true;
    f.job.index = true;
    ASSERT_TRUE(f.run().ok());
    const std::vector<std::string> pages = pageTexts(f.device);
    ASSERT_EQ(pages.size(), 9u);  // index, blank, a a, b blank, c c c
    ASSERT_EQ(f.device.links.size(), 3u);
    // Links count output pages from 0, while the rows show document pages from 1: b.txt is listed
    // as page 3 but its link goes to 4, past the index, its blank back and the two pages of a.txt.
    const std::vector<int32_t> targets = {2, 4, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.device.links[i].page, 0);
        EXPECT_EQ(f.device.links[i].target, targets[i]);
        // Rows go down the page, each its own band.
        if (i > 0) {
            // Page coordinates grow upwards, so a lower row has the smaller y. Equality is allowed
            // because neighbouring bands may touch.
            EXPECT_LE(f.device.links[i].area.yTop, f.device.links[i - 1].area.yBottom);
        }
        EXPECT_TRUE(holds(pages[static_cast<std::size_t>(targets[i])], " | file 1/"));
    }
    // File, its first page in the document, its lines.
    for (const std::string row : {"a.txt | 1 | 80", "b.txt | 3 | 30", "c.txt | 4 | 150"})
        EXPECT_TRUE(holds(pages[0], row)) << pages[0];
    EXPECT_TRUE(holds(pages[0], "3 files, 6 pages")) << pages[0];
}

TEST(CombinedJob, ManyFilesTakeSeveralIndexPagesAndLinksStayOnTheirPage) {
    TempFolder folder;
    CombinedFixture f;
    f.job.files.clear();
    for (int i = 0; i < 120; ++i) {
        const std::string path = folder.file("f" + std::to_string(1000 + i) + ".txt");
        writeWholeFile(path, "one line\n");
        f.job.files.push_back(path);
    }
    f.job.path = f.job.files.front();
    f.job.index = true;
    ASSERT_TRUE(f.run().ok());
    const std::vector<std::string> pages = pageTexts(f.device);
    ASSERT_EQ(f.device.links.size(), 120u);
    // Taken from the page the last link lies on, so the test does not depend on how many rows fit
    // an index page.
    const int indexPages = f.device.links.back().page + 1;
    EXPECT_GT(indexPages, 1);
    EXPECT_EQ(pages.size(), static_cast<std::size_t>(indexPages + 120));
    // Each file is one page long and there is no duplex padding, so targets rise by one. They must
    // allow for the whole index, including index pages that come after the row's own.
    for (std::size_t i = 0; i < 120; ++i)
        EXPECT_EQ(f.device.links[i].target, indexPages + static_cast<int>(i));
    EXPECT_TRUE(
        holds(pages[static_cast<std::size_t>(indexPages)], "f1000.txt | file 1/1 doc 1/120"));
}

TEST(CombinedJob, EachFileIsReadInItsOwnEncodingAndLanguage) {
    TempFolder folder;
    CombinedFixture f;
    // In the literal below, the "e" after \xa9 stands in a string of its own because it is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    const std::string utf8 = folder.file("one.py"), utf16 = folder.file("two.txt");
    // Long enough for detection to be sure of UTF-8.
    writeWholeFile(utf8,
                   "def f(): return 'caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                   "e "
                   "d\xc3\xa9j\xc3\xa0 na\xc3\xafve'\n");
    // "def café" in UTF-16LE with its byte-order mark.
    std::string wide = "\xff\xfe";
    // Low byte first: é becomes e9 00. One unit per character is enough only below U+10000;
    // anything higher would need a surrogate pair.
    for (const char32_t ch : std::u32string(U"def caf\u00e9\n")) {
        wide += static_cast<char>(ch & 0xff);
        wide += static_cast<char>(ch >> 8);
    }
    writeWholeFile(utf16, wide);
    f.job.files = {utf8, utf16};
    f.job.path = utf8;
    f.job.listing.encoding = "auto";
    f.job.highlight.language = "auto";
    ASSERT_TRUE(f.run().ok());
    const std::vector<std::string> pages = pageTexts(f.device);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(holds(pages[0], "'caf\xc3\xa9 cr\xc3\xa8me")) << pages[0];
    EXPECT_TRUE(holds(pages[1], "def caf\xc3\xa9")) << pages[1];
    // The Python file's keyword is coloured; the same word in the text file is plain.
    uint32_t pythonDef = 0, textDef = 0;
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    // A coloured keyword is drawn as a text of its own, so it equals "def"; the plain line arrives
    // in one piece and is recognised by its start.
    for (const DrawnText& d : drawn) {
        const std::string text = encodeUtf8(d.text);
        if (text == "def")
            pythonDef = d.colour;
        if (text.starts_with("def caf"))
            textDef = d.colour;
    }
    // Also fails if no separate "def" was drawn, since the colour starts at 0.
    EXPECT_NE(pythonDef, 0u);
    EXPECT_EQ(textDef, 0u);
}

TEST(CombinedJob, AutoSizeFitsTheWidestFileOfTheDocument) {
    CombinedFixture f;
    // The widest line goes into the middle file, so measuring just the first or the last one would
    // not give the expected size.
    writeWholeFile(f.folder.file("b.txt"), std::string(120, 'w') + "\n");
    JobSnapshot wide = f.job;
    // With no files listed, the job is measured by its path alone.
    wide.files.clear();
    wide.path = f.folder.file("b.txt");
    JobSnapshot narrow = wide;
    narrow.path = f.folder.file("a.txt");
    const AutoSizeResult combined = runAutoSize(f.job, f.device, nullptr);
    const AutoSizeResult alone = runAutoSize(wide, f.device, nullptr);
    const AutoSizeResult other = runAutoSize(narrow, f.device, nullptr);
    ASSERT_TRUE(combined.ok() && alone.ok() && other.ok());
    // Shows that the two files really need different sizes; without that, the equality below would
    // prove nothing.
    EXPECT_LT(*alone, *other);
    EXPECT_EQ(*combined, *alone);
}

TEST(CombinedJob, AutomaticTerminalColoursAreSettledForEachFile) {
    CombinedFixture f;
    const std::string plain = f.folder.file("plain.txt"), coloured = f.folder.file("log.txt");
    // This file holds the letters "ESC" and a bracketed code but no escape byte, so it must print
    // unchanged, while the second file's real escapes must vanish from its text. One decision for
    // both files would spoil one of them.
    writeWholeFile(plain, "ESC stays [31m as typed\n");
    writeWholeFile(coloured, "\x1b[31mred\x1b[0m words\n");
    f.job.files = {plain, coloured};
    f.job.path = plain;
    f.job.listing.terminalColours = TerminalColours::automatic;
    ASSERT_TRUE(f.run().ok());
    const std::vector<std::string> pages = pageTexts(f.device);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(holds(pages[0], "ESC stays [31m as typed")) << pages[0];
    EXPECT_TRUE(holds(pages[1], "red")) << pages[1];
    EXPECT_FALSE(holds(pages[1], "[31m")) << pages[1];
}

TEST(CombinedJob, ARangeOfPagesIsRefusedForSeveralFiles) {
    CombinedFixture f;
    f.job.listing.pages = "2";
    const JobResult outcome = f.run();
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error().starts_with("Pages: ")) << outcome.error();
}

TEST(CombinedJob, ThePreviewsBookHoldsEveryFilesSheetsInOrder) {
    CombinedFixture f;
    Expected<std::unique_ptr<SheetBook>> opened = SheetBook::open(f.job);
    ASSERT_TRUE(opened.ok()) << opened.error();
    // The first star opens the Expected, the second the unique_ptr; "opened" keeps ownership and
    // must outlive this reference.
    SheetBook& book = **opened;
    int calls = 0;
    const JobResult laidOut = book.layOut(f.device, nullptr, [&] { ++calls; });
    ASSERT_TRUE(laidOut.ok()) << laidOut.error();
    EXPECT_TRUE(book.complete());
    EXPECT_EQ(book.sheetsKnown(), 6);
    EXPECT_EQ(book.pagesKnown(), 6);
    EXPECT_GE(calls, 6);
    // Each sheet drawn alone shows its file's page and the document's.
    const std::vector<std::string> fields = {
        "a.txt | file 1/2 doc 1/6", "a.txt | file 2/2 doc 2/6", "b.txt | file 1/1 doc 3/6",
        "c.txt | file 1/3 doc 4/6", "c.txt | file 2/3 doc 5/6", "c.txt | file 3/3 doc 6/6"};
    for (int sheet = 0; sheet < 6; ++sheet) {
        // A fresh device for each sheet keeps the record to that sheet alone. It uses the same
        // metrics as the layout, so text is measured alike in both.
        RecordingDevice drawing{SIZEL{20000, 28700}, f.metrics};
        ASSERT_TRUE(book.drawSheet(sheet, drawing, f.clock).ok());
        const std::vector<std::string> pages = pageTexts(drawing);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(holds(pages[0], fields[static_cast<std::size_t>(sheet)])) << pages[0];
    }
    // Sheet 3 is the first of c.txt, and the answer is its page within that file, not page 4 of
    // the document.
    EXPECT_EQ(book.firstPageOf(3), 1);
}

TEST(CombinedJob, ThePreviewsBookOfTwoPageSheetsKeepsTwoPagePlacesASheet) {
    CombinedFixture f;
    f.job.layout.oneSided = 0;
    Expected<std::unique_ptr<SheetBook>> opened = SheetBook::open(f.job);
    ASSERT_TRUE(opened.ok()) << opened.error();
    SheetBook& book = **opened;
    ASSERT_TRUE(book.layOut(f.device, nullptr).ok());
    // a: one full sheet; b: a left page and an empty right one; c: a sheet and a half.
    EXPECT_EQ(book.sheetsKnown(), 4);
    // Counts places, not printed pages: 2 for a.txt, 2 for b.txt with its empty right half, 3 for
    // c.txt. The empty place gets no number, so the document's total in the titles stays 6.
    EXPECT_EQ(book.pagesKnown(), 7);
    // One text per sheet, that of its left page; the second sheet of c.txt therefore shows page 3
    // of 3.
    const std::vector<std::string> fields = {"a.txt | file 1/2 doc 1/6", "b.txt | file 1/1 doc 3/6",
                                             "c.txt | file 1/3 doc 4/6",
                                             "c.txt | file 3/3 doc 6/6"};
    for (int sheet = 0; sheet < 4; ++sheet) {
        RecordingDevice drawing{SIZEL{20000, 28700}, f.metrics};
        ASSERT_TRUE(book.drawSheet(sheet, drawing, f.clock).ok());
        const std::string page = pageTexts(drawing).front();
        EXPECT_TRUE(holds(page, fields[static_cast<std::size_t>(sheet)])) << page;
    }
}

}  // namespace
}  // namespace quillet::testing
