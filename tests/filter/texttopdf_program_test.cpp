// quillet-texttopdf run as the print server runs it: arguments, standard streams, exit status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"

namespace quillet::testing {
namespace {

// QUILLET_BINARY_DIR has to be a string literal set by the build, as it is joined to the next one
// at compile time.
const std::string kFilter = QUILLET_BINARY_DIR "/quillet-texttopdf";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// args holds only what follows the program name: job id, user, title, copies, options and perhaps
// a file. The program runs in folder, and input becomes its standard input.
RunResult runFilter(const std::vector<std::string>& args, const std::string& folder,
                    const std::string& input = {}) {
    std::vector<std::string> argv{kFilter};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, RunSettings{folder, input, {}, {}});
}

// Standard output holds the PDF; the folder keeps it for the poppler tools.
std::string savedPdf(const TempFolder& folder, const RunResult& r, const std::string& name) {
    folder.write(name, r.out);
    return folder / name;
}

TEST(TextToPdfFilter, AFileArgumentIsPrintedUnderTheJobTitle) {
    TempFolder folder;
    // The file has a name unlike the title, so the text of the page shows which of the two the
    // title field took.
    folder.write("d00001-001", "first line of the job\nsecond line\n");
    const RunResult r =
        runFilter({"1", "someone", "Shopping list", "1", "", folder / "d00001-001"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.out.starts_with("%PDF-")) << r.out.substr(0, 20);
    const std::string pdf = savedPdf(folder, r, "out.pdf");
    const std::string text = pdfText(pdf);
    // The command line's default title field: %f (here the job's title) and the page.
    EXPECT_TRUE(contains(text, "Shopping list")) << text;
    EXPECT_TRUE(contains(text, "Page 1 of 1")) << text;
    EXPECT_TRUE(contains(text, "second line")) << text;
    EXPECT_FALSE(contains(text, "d00001-001")) << text;
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Shopping list");
    // Compared whole: standard output is taken by the PDF, so messages go to standard error, and
    // this line must be the only one.
    EXPECT_EQ(r.err, "INFO: \"Shopping list\": 1 page written to standard output\n");
}

TEST(TextToPdfFilter, AReaderThatGoesAwayLeavesNoCopyOfStandardInput) {
    TempFolder folder, tmp;
    folder.write("big.txt", numberedLines(60000));
    for (const std::size_t keep : {std::size_t{0}, std::size_t{100}}) {
        SCOPED_TRACE(keep);
        const RunResult r = runIntoShortReader(
            {kFilter, "3", "someone", "big job", "1", ""},
            RunSettings{folder.path(), {}, {"TMPDIR=" + tmp.path()}, {}}, folder / "big.txt", keep);
        EXPECT_EQ(r.status, 1) << "not killed by SIGPIPE, and not a success: " << r.err;
        EXPECT_TRUE(tmp.names().empty());
    }
}

TEST(TextToPdfFilter, WithoutAFileStandardInputIsPrinted) {
    TempFolder folder;
    // Five arguments and no file name are what sends the filter to standard input.
    const RunResult r = runFilter({"7", "someone", "piped", "1", "columns=2 landscape"},
                                  folder.path(), "from the pipe\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pdf = savedPdf(folder, r, "out.pdf");
    EXPECT_TRUE(contains(pdfText(pdf), "from the pipe"));
    // landscape: the page is wider than high.
    EXPECT_TRUE(contains(pdfInfo(pdf, "Page size"), "841.89 x 595.276"))
        << pdfInfo(pdf, "Page size");
}

TEST(TextToPdfFilter, TheWorkingFoldersProfileIsNotUsed) {
    TempFolder folder;
    AppState state;
    state.currentQueue = makePdfQueue();
    setFixedText(state.options.titleSpec, "l{FROM PROFILE}");
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier");
    state.fontinfo.fxPointSize = 12 * 65536;
    // Saved by the program's own code, so it is a profile that could be loaded; a malformed one
    // might be ignored for that reason alone and prove nothing.
    ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
    folder.write("job", "text\n");
    const RunResult r = runFilter({"1", "u", "t", "1", "", folder / "job"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pdfText(savedPdf(folder, r, "out.pdf"));
    EXPECT_FALSE(contains(text, "FROM PROFILE")) << text;
    // The default title has to be there as well, because a page without a title would also lack
    // "FROM PROFILE".
    EXPECT_TRUE(contains(text, "Page 1 of 1")) << text;
}

TEST(TextToPdfFilter, FailuresWriteNoPdfAndAnErrorLineForTheServer) {
    TempFolder folder;
    folder.write("job", "text\n");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"1", "u", "t", "1", "", folder / "missing"},
         "ERROR: cannot read " + (folder / "missing") + ": No such file or directory\n"},
        {{"1", "u", "t", "1"},
         "ERROR: usage: quillet-texttopdf job-id user title copies options [file]\n"},
        {{"1", "u", "t", "1", "", folder / "job", "extra"},
         "ERROR: usage: quillet-texttopdf job-id user title copies options [file]\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runFilter(c.args, folder.path());
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.out, "") << c.err;
        EXPECT_EQ(r.err, c.err);
    }
}

// The server obeys lines of standard error by their prefix: a title, file name or option
// holding a newline must stay inside the one message line it belongs to.
TEST(TextToPdfFilter, NoJobTextStartsALineOfItsOwnOnStandardError) {
    TempFolder folder;
    folder.write("job", "text\n");
    folder.write("binary", std::string("a\0b", 3));
    const std::string injected =
        "x\nPPD: *DefaultPageSize: Letter\rATTR: printer-alert=owned\033[2J";
    const std::string shown =
        "x\\nPPD: *DefaultPageSize: Letter\\rATTR: printer-alert=owned\\x1b[2J";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"1", "u", injected, "1", "", folder / "job"},
         0,
         "INFO: \"" + shown + "\": 1 page written to standard output\n"},
        {{"1", "u", injected, "1", "columns=x", folder / "binary"},
         0,
         "WARNING: columns=x: one or two columns (pages side by side on a sheet) only; printing "
         "one\nINFO: \"" +
             shown + "\": 1 page written to standard output\n"},
        {{"1", "u", "t", "1", "", folder / injected},
         1,
         "ERROR: cannot read " + (folder / shown) + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runFilter(c.args, folder.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
    }
}

// Each word pdftotext finds on the first page, with its left and right edge in points.
struct PlacedWord {
    std::string text;
    double left;
    double right;
};

std::vector<PlacedWord> placedWords(const std::string& pdf) {
    const std::string html =
        runProgram({"/usr/bin/pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"},
                   RunSettings{"/", {}, {}, {}})
            .out;
    std::vector<PlacedWord> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        const auto number = [&](const char* name) {
            const std::size_t start = html.find(std::string(name) + "=\"", at) + strlen(name) + 2;
            return std::stod(html.substr(start));
        };
        const std::size_t open = html.find('>', at) + 1;
        words.push_back(
            {html.substr(open, html.find('<', open) - open), number("xMin"), number("xMax")});
    }
    return words;
}

// A print job has nobody to ask: a value the filter cannot use is warned about (CUPS shows
// WARNING: lines in the job's log) and the job prints with the nearest or the default value.
TEST(TextToPdfFilter, ValuesItCannotUseWarnAndTheJobStillPrints) {
    TempFolder folder;
    folder.write("job", "every line printed\n");
    const struct {
        const char* options;
        std::string warning;
    } cases[] = {
        {"columns=3",
         "WARNING: columns=3: one or two columns (pages side by side on a sheet) only; printing "
         "two\n"},
        {"page-left=wide",
         "WARNING: page-left=wide: not a margin in points (for example 36 for half an inch); "
         "the default margin is used\n"},
        {"wrap=maybe", "WARNING: wrap=maybe: give true or false; long lines wrap\n"},
    };
    for (const auto& c : cases) {
        const RunResult r =
            runFilter({"1", "u", "t", "1", c.options, folder / "job"}, folder.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.warning + "INFO: \"t\": 1 page written to standard output\n");
        const std::string pdf = savedPdf(folder, r, "out.pdf");
        EXPECT_TRUE(contains(pdfText(pdf), "every line printed")) << c.options;
    }
}

// Nothing of a job is lost: long lines wrap unless wrap=false, and a file with NUL and other
// control bytes prints, the bytes shown as symbols.
TEST(TextToPdfFilter, EveryLineAndByteOfTheJobPrints) {
    TempFolder folder;
    std::string longLine;
    for (int word = 0; word < 37; ++word)
        longLine += "w" + std::to_string(100 + word) + "xy ";  // 259 characters
    folder.write("long", longLine + "\n");
    folder.write("nul", std::string("before\0after\x01\x7f end\n", 19));
    folder.write("utf16", std::string("\xFF\xFEG\0r\0\xFC\0n\0\n\0", 12));
    const RunResult wrapped = runFilter({"1", "u", "t", "1", "", folder / "long"}, folder.path());
    ASSERT_EQ(wrapped.status, 0) << wrapped.err;
    // The line breaks anywhere, so its text is compared without the spaces and line ends.
    const auto letters = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    const std::string text = pdfText(savedPdf(folder, wrapped, "long.pdf"));
    EXPECT_TRUE(contains(letters(text), letters(longLine))) << text;

    const RunResult cut =
        runFilter({"1", "u", "t", "1", "wrap=false", folder / "long"}, folder.path());
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_FALSE(contains(pdfText(savedPdf(folder, cut, "cut.pdf")), "w136xy"));

    const RunResult nul = runFilter({"1", "u", "t", "1", "", folder / "nul"}, folder.path());
    ASSERT_EQ(nul.status, 0) << nul.err;
    const std::string nulText = pdfText(savedPdf(folder, nul, "nul.pdf"));
    EXPECT_TRUE(contains(nulText, "before")) << nulText;
    EXPECT_TRUE(contains(nulText, "after")) << nulText;
    EXPECT_TRUE(contains(nulText, "end")) << nulText;

    const RunResult utf16 = runFilter({"1", "u", "t", "1", "", folder / "utf16"}, folder.path());
    ASSERT_EQ(utf16.status, 0) << utf16.err;
    EXPECT_TRUE(contains(pdfText(savedPdf(folder, utf16, "utf16.pdf")), "Gr\u00FCn"));
}

// cpi sets the pitch of the body face, lpi the step from line to line.
TEST(TextToPdfFilter, CpiAndLpiGiveThePitch) {
    TempFolder folder;
    folder.write("job", "0123456789\nsecond\n");
    const struct {
        const char* options;
        double charactersPerInch;
    } cases[] = {{"cpi=15", 15}, {"cpi=12 lpi=3", 12}, {"", 12}, {"lpi=8", 8}};
    // Without either, the command line's 10 points: 12 characters an inch in a face whose
    // characters are 0.6 em wide; lpi=8 gives 9 points, 13.3 an inch.
    for (const auto& c : cases) {
        const RunResult r =
            runFilter({"1", "u", "t", "1", c.options, folder / "job"}, folder.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string pdf = savedPdf(folder, r, "pitch.pdf");
        double width = 0;
        for (const PlacedWord& word : placedWords(pdf)) {
            if (word.text == "0123456789")
                width = word.right - word.left;
        }
        const double expected =
            std::string(c.options) == "lpi=8" ? 10 * 0.6 * 9 : 720 / c.charactersPerInch;
        EXPECT_NEAR(width, expected, 0.5) << c.options;
    }
}

// The server's folders get no file from a job: no font match cache under its home.
TEST(TextToPdfFilter, AJobLeavesNoFilesInTheServersFolders) {
    TempFolder folder, home;
    folder.write("job", "text\n");
    const RunResult r = runProgram({kFilter, "1", "u", "t", "1", "", folder / "job"},
                                   RunSettings{folder.path(),
                                               {},
                                               {"HOME=" + home.path(), "TMPDIR=" + home.path()},
                                               {"XDG_CACHE_HOME", "QUILLET_CACHE_HOME"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(home.names().empty());
}

// The job's charset, as the server passes it, decodes the text; UTF-8 keeps the usual
// detection, and a charset iconv lacks is warned about.
TEST(TextToPdfFilter, TheDocumentCharsetDecodesTheText) {
    TempFolder folder;
    folder.write("latin9", "price 10\xA4\n");  // the euro sign in ISO 8859-15
    const struct {
        std::string env;
        const char* wanted;
        const char* warning;
    } cases[] = {
        {"CONTENT_TYPE=text/plain; charset=iso-8859-15", "price 10\u20AC", ""},
        {"CHARSET=iso-8859-15", "price 10\u20AC", ""},
        {"CHARSET=no-such-charset", "price 10", "WARNING: charset no-such-charset: "},
    };
    for (const auto& c : cases) {
        const RunResult r =
            runProgram({kFilter, "1", "u", "t", "1", "", folder / "latin9"},
                       RunSettings{folder.path(), {}, {c.env}, {"CHARSET", "CONTENT_TYPE"}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(pdfText(savedPdf(folder, r, "cs.pdf")), c.wanted)) << c.env;
        EXPECT_TRUE(r.err.starts_with(c.warning)) << r.err;
    }
}

// Under a German locale the server's log shows the sentences in German; the prefixes the
// server reads stay as they are.
TEST(TextToPdfFilter, WarningsAndErrorsAreGermanUnderAGermanLocale) {
    TempFolder folder;
    folder.write("job", "every line printed\n");
    const std::vector<std::string> german = {"LANG=C.UTF-8", "LANGUAGE=de"};
    const RunResult warned =
        runProgram({kFilter, "1", "u", "t", "1", "columns=3 cpi=x", folder / "job"},
                   RunSettings{folder.path(), {}, german, {"LC_ALL", "LC_MESSAGES", "CHARSET"}});
    ASSERT_EQ(warned.status, 0) << warned.err;
    EXPECT_EQ(warned.err,
              "WARNING: columns=3: nur eine oder zwei Spalten (Seiten nebeneinander auf einem "
              "Blatt); es werden zwei gedruckt\n"
              "WARNING: cpi=x: keine Zahl pro Zoll (zum Beispiel 10); die Standardgröße wird "
              "verwendet\n"
              "INFO: \"t\": 1 Seite auf die Standardausgabe geschrieben\n");
    std::vector<std::string> charset = german;
    charset.push_back("CHARSET=no-such-charset");
    const RunResult detected =
        runProgram({kFilter, "1", "u", "t", "1", "", folder / "job"},
                   RunSettings{folder.path(), {}, charset, {"LC_ALL", "LC_MESSAGES"}});
    ASSERT_EQ(detected.status, 0) << detected.err;
    EXPECT_TRUE(detected.err.starts_with("WARNING: Zeichensatz no-such-charset: ")) << detected.err;
    EXPECT_TRUE(contains(detected.err, "; die Kodierung wird erkannt\n")) << detected.err;
    const RunResult missing =
        runProgram({kFilter, "1", "u", "t", "1", "", folder / "no-such-file"},
                   RunSettings{folder.path(), {}, german, {"LC_ALL", "LC_MESSAGES", "CHARSET"}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("ERROR: ")) << missing.err;
    EXPECT_TRUE(contains(missing.err, "kann nicht gelesen werden")) << missing.err;
    for (const RunResult* r : {&warned, &detected, &missing}) {
        for (const char* english : {"only; printing", "the default size is used",
                                    "the encoding is detected", "cannot read", "written to"})
            EXPECT_FALSE(contains(r->err, english)) << english << "\n" << r->err;
    }
}

}  // namespace
}  // namespace quillet::testing
