// quillet-texttopdf run as the print server runs it: arguments, standard streams, exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"

namespace quillet::testing {
namespace {

const std::string kFilter = QUILLET_BINARY_DIR "/quillet-texttopdf";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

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
    ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
    folder.write("job", "text\n");
    const RunResult r = runFilter({"1", "u", "t", "1", "", folder / "job"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pdfText(savedPdf(folder, r, "out.pdf"));
    EXPECT_FALSE(contains(text, "FROM PROFILE")) << text;
    EXPECT_TRUE(contains(text, "Page 1 of 1")) << text;
}

TEST(TextToPdfFilter, FailuresWriteNoPdfAndAnErrorLineForTheServer) {
    TempFolder folder;
    folder.write("job", "text\n");
    folder.write("binary", std::string("a\0b", 3));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"1", "u", "t", "1", "columns=3", folder / "job"},
         "ERROR: columns=3: one or two columns (pages side by side on a sheet) only\n"},
        {{"1", "u", "t", "1", "page-left=wide", folder / "job"},
         "ERROR: page-left=wide: not a margin in points (for example 36 for half an inch)\n"},
        {{"1", "u", "t", "1", "", folder / "missing"},
         "ERROR: cannot read " + (folder / "missing") + ": No such file or directory\n"},
        {{"1", "u", "Data", "1", "", folder / "binary"},
         "ERROR: \"Data\": is a binary file (it holds NUL bytes), not printed\n"},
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
        {{"1", "u", injected, "1", "", folder / "binary"},
         1,
         "ERROR: \"" + shown + "\": is a binary file (it holds NUL bytes), not printed\n"},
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

}  // namespace
}  // namespace quillet::testing
