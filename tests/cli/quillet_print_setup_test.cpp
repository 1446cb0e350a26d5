// quillet-print with what surrounds it: a profile, a terminal, a print server.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "support/private_server.h"
#include "support/server_jobs.h"
#include "support/silent_server.h"

namespace quillet::testing {
namespace {

// Starts quillet-print as a child process and checks how it behaves with a saved or damaged
// profile, a terminal, the dynamic loader, the font cache and a print server. The tests share one
// path: inputs go into a temporary folder, the program runs with that folder as its working
// folder, and exit status and both output streams are compared before a PDF is read back through
// poppler. Profile tests must save QUILLET.INI before the run, since the child picks it up from
// its working folder. The loader and fontconfig tests set debug variables and search the captured
// streams for what was opened. Queue tests poll the server's output folder, because a job arrives
// after the program has ended.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A profile as the dialog saves it: the PDF destination, 12-point Courier, a title.
AppState profileState(const std::string& title) {
    // Starts from a valid state so that a test can spoil one setting and know that the outcome
    // comes from it. Callers change the returned copy before they pass it to saveProfile().
    AppState state;
    state.currentQueue = makePdfQueue();
    state.options.oneSided = 1;
    setFixedText(state.options.titleSpec, title);
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier");
    // The size is fixed point with 16 fraction bits: 12 points are stored as 12 x 65536 = 786432.
    state.fontinfo.fxPointSize = 12 * 65536;
    // Margins are kept as text with their unit, so a test can also store text that is no number.
    // 2.00 cm lies above the PDF destination's 0.50 cm minimum, so these defaults raise no margin
    // message.
    state.margins = MarginTexts{"2.00 cm", "2.00 cm", "2.00 cm", "2.00 cm"};
    return state;
}

// The first run takes its title from the profile and the second overrides it with --title. Both
// must leave the profile as it was.
TEST(QuilletPrintProfile, DefaultsComeFromTheProfileWhichIsNeverWritten) {
    TempFolder folder;
    ASSERT_TRUE(saveProfile(profileState("l{FROM PROFILE}"), folder / "QUILLET.INI").ok());
    // Contents and time stamp are both taken after saving and before the first run. Rewriting the
    // same bytes would leave the contents equal and show only in the time stamp.
    const std::string before = folder.read("QUILLET.INI");
    const auto stamp = std::filesystem::last_write_time(folder / "QUILLET.INI");
    folder.write("a.txt", "text\n");

    const RunResult r = runQuilletPrint({"-o", "a.pdf", "a.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "FROM PROFILE"));
    const RunResult titled =
        runQuilletPrint({"-o", "b.pdf", "--title", "l{FROM COMMAND}", "a.txt"}, folder.path());
    ASSERT_EQ(titled.status, 0) << titled.err;
    EXPECT_TRUE(contains(pdfText(folder / "b.pdf"), "FROM COMMAND"));
    // The title given on the command line replaces the profile's title and is not added to it.
    EXPECT_FALSE(contains(pdfText(folder / "b.pdf"), "FROM PROFILE"));

    EXPECT_EQ(folder.read("QUILLET.INI"), before);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "QUILLET.INI"), stamp);
}

// The working folder holds no QUILLET.INI, so the title can reach the PDF only through the file
// that --profile names.
TEST(QuilletPrintProfile, ProfileOptionNamesAnotherFile) {
    TempFolder folder, elsewhere;
    ASSERT_TRUE(saveProfile(profileState("l{NAMED PROFILE}"), elsewhere / "mine.ini").ok());
    folder.write("a.txt", "text\n");
    const RunResult r = runQuilletPrint(
        {"--profile", elsewhere / "mine.ini", "-o", "a.pdf", "a.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "NAMED PROFILE"));
}

// Margins the profile does not hold in a usable form.
struct StoredMarginCase {
    // The first text is the top margin and the last is the bottom one, as the messages expected in
    // the table show.
    MarginTexts margins;
    bool prints;
    const char* said;  // in standard error when it does not print
};

// Empty and blank texts count as unset and print. Text that cannot be read as a number is refused,
// and the message names the side and the option for it: "abc" in first place gives Top and --top,
// "x1" in last place gives Bottom and --bottom-margin.
TEST(QuilletPrintProfile, EmptyOrMissingMarginsAreThePrinterMinimum) {
    const StoredMarginCase cases[] = {
        {MarginTexts{"", "", "", ""}, true, ""},
        {MarginTexts{"  ", "2.00 cm", "", "2.00 cm"}, true, ""},
        {MarginTexts{"abc", "2.00 cm", "2.00 cm", "2.00 cm"}, false,
         "QUILLET.INI: The Top margin \"abc\" is not a number of centimetres. --top CM (or "
         "--margins) overrides it."},
        {MarginTexts{"2.00 cm", "2.00 cm", "2.00 cm", "x1"}, false,
         "The Bottom margin \"x1\" is not a number of centimetres. --bottom-margin CM"},
    };
    for (const StoredMarginCase& c : cases) {
        // Labels a failure with the case's top and bottom texts, for instance "abc|2.00 cm".
        SCOPED_TRACE(c.margins.top + "|" + c.margins.bottom);
        TempFolder folder;
        AppState state = profileState("l{MARGINS}");
        // Only the margins differ from the usual profile, so a refusal can come from nothing else
        // in it.
        state.margins = c.margins;
        ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
        folder.write("a.txt", "text\n");
        const RunResult r = runQuilletPrint({"-o", "a.pdf", "a.txt"}, folder.path());
        if (c.prints) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "MARGINS"));
            // The rest of the loop body deals with refused profiles only.
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, c.said)) << r.err;
        // The refusal has to come before the output file is created, or a failed run would leave a
        // PDF behind.
        EXPECT_FALSE(folder.has("a.pdf"));
        // The option it names does override it.
        const RunResult overridden =
            runQuilletPrint({"-o", "a.pdf", "--margins", "1,1,1,1", "a.txt"}, folder.path());
        // The profile still holds the bad text in this second run. Four margins from the command
        // line take its place, so the job goes through.
        EXPECT_EQ(overridden.status, 0) << overridden.err;
    }
}

TEST(QuilletPrintProfile, ProfileWithoutLayoutFlagsPrintsOnePagePerSheet) {
    TempFolder folder;
    AppState state = profileState("r{%p/%P}");
    // The title puts page number and page count on each page, which lets the text of the PDF tell
    // how many pages were laid out.
    state.options.oneSided = 0;
    // Clears both flags, including the oneSided that profileState() sets, so that the profile
    // names no layout at all.
    state.options.twoSided = 0;
    ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
    // 300 lines are enough for several pages. On a single page both layouts would give one sheet
    // and the test could not tell them apart.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    folder.write("a.txt", text);
    const RunResult r = runQuilletPrint({"-o", "a.pdf", "-q", "a.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // One page per sheet: as many sheets as pages, the last one labelled "N/N". Two pages
    // a sheet would make about half as many sheets as pages.
    const std::string sheets = pdfInfo(folder / "a.pdf", "Pages");
    // Example: six pages at two a sheet would make 3 sheets with labels up to "6/6", and the
    // search for "3/3" would fail. With one page a sheet there are 6 sheets and "6/6" is found.
    ASSERT_NE(sheets, "1");
    EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), sheets + "/" + sheets)) << sheets;
}

// A damaged profile does not stop the job: it prints with status 0 and one warning, however many
// lines are bad.
TEST(QuilletPrintProfile, DamagedProfileIsOneLineAndNeverCopiedOrWritten) {
    TempFolder folder;
    std::string garbage = "[Quillet/2]\n";
    for (int i = 0; i < 300; ++i)
        garbage += "garbage line " + std::to_string(i) + "\n";
    folder.write("QUILLET.INI", garbage);
    folder.write("a.txt", "text\n");
    const RunResult r = runQuilletPrint({"-o", "a.pdf", "a.txt"}, folder.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // Counting newlines shows that the 300 bad lines are gathered into a single message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(contains(r.err, "quillet-print: QUILLET.INI was damaged (line 2: ")) << r.err;
    // 300 bad lines less the 297 counted here leaves three that are accounted for ahead of this
    // summary.
    EXPECT_TRUE(contains(r.err, "; and 297 more); its settings are not used")) << r.err;
    // The file name must appear once, not again in front of the parser's own text.
    EXPECT_FALSE(contains(r.err, "QUILLET.INI: QUILLET.INI")) << r.err;
    EXPECT_FALSE(folder.has("QUILLET.INI.bad")) << "the command line only reads the profile";
    EXPECT_EQ(folder.read("QUILLET.INI"), garbage);
}

TEST(QuilletPrintNoServer, UnreachableServerIsNamedNotTheQueue) {
    TempFolder folder;
    folder.write("a.txt", "x\n");
    // CUPS takes a server name that starts with a slash as the path of a local socket. Nothing
    // creates this one, so connecting fails at once.
    const std::string address = folder / "no-server.sock";
    const RunResult r = runProgram({kQuilletPrint, "-d", "QuilletMemo", "a.txt"},
                                   RunSettings{folder.path(), {}, {"CUPS_SERVER=" + address}, {}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "the print server " + address + " cannot be reached")) << r.err;
    // With no server to ask, the program cannot know whether the queue exists, so it must not
    // blame the queue name.
    EXPECT_FALSE(contains(r.err, "no printer queue")) << r.err;
    // Guards against a failure message that gives a success text as its reason.
    EXPECT_FALSE(contains(r.err, "successful")) << r.err;
}

TEST(QuilletPrintNoServer, FrozenServerIsGivenUpOnWithTheTimeoutNamed) {
    TempFolder folder;
    folder.write("a.txt", "x\n");
    const std::string address = folder / "frozen.sock";
    SilentServer server(address);
    // Without a listening socket the runs below would meet an unreachable server, which has
    // another message, and not one that stays silent.
    ASSERT_TRUE(server.ok());
    const std::vector<std::vector<std::string>> commands = {
        {"--list-printers"},
        {"-d", "QuilletMemo", "a.txt"},
    };
    // Listing printers and sending a job are both tried, since each has to give up within the time
    // limit. The server object outlives the loop and serves both runs.
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args.front());
        // timeout(1) ends a hang as exit status 124 instead of stalling the suite.
        std::vector<std::string> argv{"/usr/bin/timeout", "120", kQuilletPrint};
        argv.insert(argv.end(), args.begin(), args.end());
        // QUILLET_SERVER_TIMEOUT=1 keeps the wait short and comes back in the message as "1 s".
        // timeout(1) hands on the status of a program that ends by itself, so the status checked
        // next is quillet-print's own.
        const RunResult r = runProgram(
            argv,
            RunSettings{
                folder.path(), {}, {"CUPS_SERVER=" + address, "QUILLET_SERVER_TIMEOUT=1"}, {}});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(
            contains(r.err, "the print server at " + address + " did not answer within 1 s"))
            << r.err;
    }
}

// The print server's library (and the libraries it brings) is opened only by what talks to
// a server: a PDF job starts without it, a printer list opens it on its first call.
TEST(QuilletPrintNoServer, PrintServerLibraryIsOpenedOnlyForAServer) {
    TempFolder folder;
    folder.write("a.txt", "x\n");
    // Runs the program with LD_DEBUG=files, which makes the loader write to standard error.
    // Standard output stays free for the program's own text.
    const auto loadedLibraries = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv{kQuilletPrint};
        argv.insert(argv.end(), args.begin(), args.end());
        // The loader reports every library it opens; the server socket leads nowhere.
        return runProgram(
            argv, RunSettings{
                      folder.path(), {}, {"LD_DEBUG=files", "CUPS_SERVER=" + folder / "none"}, {}});
    };
    // A paper option is included to show that checking it for the PDF destination does not bring
    // in the print server's library.
    const RunResult pdf = loadedLibraries({"-o", "a.pdf", "--option", "media=A4", "a.txt"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "x"));
    EXPECT_FALSE(contains(pdf.err, "libcups.so")) << pdf.err;

    // The exit status is left unchecked here because no server answers. What matters is that the
    // library was opened and that the PDF destination is still listed.
    const RunResult list = loadedLibraries({"--list-printers"});
    // "file=" is the loader's wording, so a message from the program that merely mentions the
    // library would not match.
    EXPECT_TRUE(contains(list.err, "file=libcups.so")) << list.err;
    EXPECT_TRUE(contains(list.out, "Save as PDF")) << list.out;
}

// The PDF without its creation time, which differs from run to run: in the document's
// information and in its XMP metadata.
std::string withoutCreationDate(const std::string& pdf) {
    std::string text = pdf;
    const std::size_t at = text.find("/CreationDate (");
    if (at != std::string::npos)
        text.erase(at, text.find(')', at) - at);
    const std::size_t xmp = text.find("<xmp:CreateDate>");
    if (xmp != std::string::npos)
        text.erase(xmp, text.find("</xmp:CreateDate>", xmp) - xmp);
    return text;
}

// The highlighting library (with Boost.Regex and ICU behind it) is opened only when a job or
// an option asks for highlighting; then the job is highlighted as before.
TEST(QuilletPrintNoServer, HighlightingLibraryIsOpenedOnlyWhenAskedFor) {
    TempFolder folder;
    // The source has a comment, keywords and a number, so highlighting has something to colour.
    folder.write("a.c", "/* note */\nint main(void) { return 0; }\n");
    const auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv{kQuilletPrint};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProgram(argv, RunSettings{folder.path(), {}, {"LD_DEBUG=files"}, {}});
    };
    // The .c ending alone must not start highlighting; it takes the option.
    const RunResult plain = run({"-o", "plain.pdf", "a.c"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(contains(plain.err, "libsource-highlight")) << plain.err;
    // Neither the library nor the program's own module that brings it in may be opened for a plain
    // job.
    EXPECT_FALSE(contains(plain.err, "quillet-highlight.so")) << plain.err;

    const RunResult highlighted = run({"--highlight", "auto", "-o", "hl.pdf", "a.c"});
    ASSERT_EQ(highlighted.status, 0) << highlighted.err;
    EXPECT_TRUE(contains(highlighted.err, "quillet-highlight.so")) << highlighted.err;
    EXPECT_TRUE(contains(highlighted.err, "file=libsource-highlight")) << highlighted.err;
    EXPECT_FALSE(contains(highlighted.err, "not available")) << highlighted.err;
    // Colour must not move or change any words, so the extracted text has to be equal. The byte
    // comparison that follows then shows that something other than text differs.
    EXPECT_EQ(pdfText(folder / "hl.pdf"), pdfText(folder / "plain.pdf"));
    // The colour operators are in the page stream only when highlighting ran.
    EXPECT_NE(withoutCreationDate(folder.read("hl.pdf")),
              withoutCreationDate(folder.read("plain.pdf")));

    // LD_DEBUG is set for this run too, but its report goes to standard error and does not mix
    // with the list.
    const RunResult languages = run({"--list-languages"});
    EXPECT_EQ(languages.status, 0) << languages.err;
    EXPECT_TRUE(contains(languages.out, "python")) << languages.out;

    // A program without its module says why: a named language is refused (it cannot be
    // checked), a detected one prints plain.
    std::filesystem::create_directory(folder / "alone");
    const std::string alone = folder / "alone/quillet-print";
    // copy_file() keeps the permission bits, so the copy can be executed. Only the program is
    // copied, which leaves it in a folder without quillet-highlight.so.
    std::filesystem::copy_file(kQuilletPrint, alone);
    const RunResult named = runProgram({alone, "--highlight", "c", "-o", "named.pdf", "a.c"},
                                       RunSettings{folder.path(), {}, {}, {}});
    // Status 2 is the one for a bad command line, because the user asked for a language by name.
    // With "auto" the same lack is only a warning and the status stays 0.
    EXPECT_EQ(named.status, 2) << named.err;
    EXPECT_TRUE(contains(named.err, "highlighting is not available")) << named.err;
    const RunResult detected =
        runProgram({alone, "--highlight", "auto", "-o", "detected.pdf", "a.c"},
                   RunSettings{folder.path(), {}, {}, {}});
    EXPECT_EQ(detected.status, 0) << detected.err;
    EXPECT_TRUE(contains(detected.err, "highlighting is not available")) << detected.err;
    EXPECT_EQ(pdfText(folder / "detected.pdf"), pdfText(folder / "plain.pdf"));
}

// A second job finds its faces in the font match cache and leaves fontconfig's configuration
// unread (fontconfig says what it loads under FC_DEBUG=1024); the PDF is the same, and a
// character the body face lacks still loads the configuration and gets its fallback face.
TEST(QuilletPrintFontCache, LaterJobsSkipFontconfigsConfigurationWithTheSamePdf) {
    TempFolder folder;
    folder.write("a.txt", "int main() { return 0; }\n");
    folder.write("b.txt", "snow \u2603 man\n");
    // The jobs differ only in input, output name and cache folder. Fontconfig prints its debug
    // text to standard output, so that stream is searched, and -q keeps the program's own summary
    // out of it.
    const auto job = [&](const std::string& input, const std::string& output,
                         const std::string& cache) {
        return runProgram(
            {kQuilletPrint, "-q", "--title", "l{%f}", "-o", output, input},
            RunSettings{folder.path(), {}, {"QUILLET_CACHE_HOME=" + cache, "FC_DEBUG=1024"}, {}});
    };
    // This folder does not exist yet, so the first job starts with a cold cache and must create
    // it.
    const std::string cache = folder / "cache";
    const RunResult first = job("a.txt", "a1.pdf", cache);
    ASSERT_EQ(first.status, 0) << first.err;
    // Proves that the marker text does appear when the configuration is read. Without this, its
    // absence in the second job would mean nothing.
    EXPECT_TRUE(contains(first.out, "config file")) << first.out;
    EXPECT_TRUE(folder.has("cache/font-matches.quillet-print"));

    const RunResult second = job("a.txt", "a2.pdf", cache);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(contains(second.out, "config file")) << second.out;
    // The output names differ but the input is the same, and the title shows the input name, so
    // the PDFs can be compared byte for byte once the date is gone.
    EXPECT_EQ(withoutCreationDate(folder.read("a2.pdf")),
              withoutCreationDate(folder.read("a1.pdf")));

    const RunResult uncached = job("b.txt", "b0.pdf", "");
    // Uses the cache already filled by the a.txt jobs. The body face is known there, but the
    // snowman still needs a search for another face.
    const RunResult fallback = job("b.txt", "b1.pdf", cache);
    ASSERT_EQ(uncached.status, 0) << uncached.err;
    ASSERT_EQ(fallback.status, 0) << fallback.err;
    EXPECT_TRUE(contains(fallback.out, "config file")) << fallback.out;
    EXPECT_TRUE(contains(pdfText(folder / "b1.pdf"), "snow \u2603 man"));
    // A body face taken from the cache and a fallback found afterwards must give the same PDF as
    // the job run apart from that cache.
    EXPECT_EQ(withoutCreationDate(folder.read("b1.pdf")),
              withoutCreationDate(folder.read("b0.pdf")));
}

// A font match cache that is a FIFO (an open that would wait for a writer) or a link to
// /dev/zero (a line that never ends) is no cache: the job prints as without one, at once.
TEST(QuilletPrintFontCache, FifoOrEndlessCacheFileIsPassedOver) {
    struct Case {
        const char* name;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"FIFO", [](const char* path) { return ::mkfifo(path, 0600); }},
        {"link to /dev/zero", [](const char* path) { return ::symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("a.txt", "int main() { return 0; }\n");
        std::filesystem::create_directory(folder / "cache");
        ASSERT_EQ(c.make((folder / "cache/font-matches.quillet-print").c_str()), 0);
        const auto started = std::chrono::steady_clock::now();
        const RunResult run = runProgram(
            {kQuilletPrint, "-q", "-o", "a.pdf", "a.txt"},
            RunSettings{folder.path(), {}, {"QUILLET_CACHE_HOME=" + folder / "cache"}, {}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "int main()"));
    }
}

TEST(QuilletPrintTerminal, ProgressOnlyOnATerminalAndNotWhenQuiet) {
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "no script(1) for a terminal";
    TempFolder folder;
    folder.write("long.txt", numberedLines(400));
    // script(1) runs the command on a pseudo-terminal: -c takes it as one shell string, -e returns
    // its exit status and /dev/null receives the transcript. The terminal merges both output
    // streams, so callers look only at out.
    const auto onTerminal = [&](const std::string& options) {
        const std::string command = kQuilletPrint + " " + options + " long.txt";
        return runProgram({"/usr/bin/script", "-qec", command, "/dev/null"},
                          RunSettings{folder.path(), {}, {}, {}});
    };
    const RunResult shown = onTerminal("-o a.pdf");
    ASSERT_EQ(shown.status, 0) << shown.out;
    const std::string pages = pdfInfo(folder / "a.pdf", "Pages");
    // The carriage return takes the cursor back to the start of the line, so each progress text
    // overwrites the one before. Page 2 is looked for because the 400 lines fill more than one
    // page.
    EXPECT_TRUE(contains(shown.out, "\rpage 2 of " + pages)) << shown.out;

    const RunResult quiet = onTerminal("-q -o b.pdf");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    // The trailing space matters: "page " matches the progress text but not the "pages" of a
    // summary line.
    EXPECT_FALSE(contains(quiet.out, "page ")) << quiet.out;

    // Here standard error is an ordinary file, so progress must stay off even without -q.
    const RunResult piped = runQuilletPrint({"-o", "c.pdf", "long.txt"}, folder.path());
    EXPECT_FALSE(contains(piped.err, "page ")) << piped.err;
}

// The private print server of scripts/test.sh: its queues print into DIR/out/QUEUE.pdf.
// These tests print to QuilletCli, whose one output file each job replaces: they take turns
// on it, also with copies of themselves that another run of the suite started.
class QuilletPrintCups : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_NEEDS_PRIVATE_SERVER();
        outputDir = privateServerOutput().string();
        // The test user cannot make the lock in the server's folder; the one run of these
        // tests as that user is the comma-locale rerun, which runs alone.
        cliQueue = std::make_unique<QueueLock>("QuilletCli");
    }

    // Waits until the queue's output holds marker; the server prints in the background.
    bool arrived(const std::string& queue, const std::string& marker) {
        // The file can be there while it still holds an earlier job or is only partly written. Its
        // text then lacks the marker and the loop tries again.
        const std::string out = outputDir + "/" + queue + ".pdf";
        // 150 rounds with 200 ms of sleep wait at least 30 s before giving up with false, which
        // the callers report as a failure.
        for (int i = 0; i < 150; ++i) {
            if (std::filesystem::exists(out) && contains(pdfText(out), marker))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    std::string outputDir;
    std::unique_ptr<QueueLock> cliQueue;
    TempFolder folder;
};

TEST_F(QuilletPrintCups, JobArrivesAtTheQueueWithItsOptions) {
    const std::string marker = "cli-marker-" + std::to_string(::getpid());
    folder.write("job.txt", marker + "\n");
    const RunResult r =
        runQuilletPrint({"-d", "QuilletCli", "--option", "media=A5", "--option", "copies=2",
                         "--option", "sides=two-sided-long-edge", "job.txt"},
                        folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sent = "job.txt: 1 page sent to QuilletCli as job ";
    ASSERT_TRUE(contains(r.out, sent)) << r.out;
    EXPECT_TRUE(arrived("QuilletCli", marker));
    EXPECT_TRUE(folder.names() == std::vector<std::string>{"job.txt"});  // no PDF left here

    // What the server holds for the job: the options as given, not only its text.
    const int job = std::atoi(r.out.c_str() + r.out.find(sent) + sent.size());
    ASSERT_GT(job, 0) << r.out;
    const std::map<std::string, std::string> held =
        testing::jobAttributes(job, {"media", "copies", "sides"});
    EXPECT_EQ(held, (std::map<std::string, std::string>{{"media", "iso_a5_148x210mm"},
                                                        {"copies", "2"},
                                                        {"sides", "two-sided-long-edge"}}));
}

// Without -d, PRINTER and then LPDEST name the queue, as for lp; -o still writes a PDF file.
TEST_F(QuilletPrintCups, PrinterAndLpdestChooseTheQueue) {
    folder.write("job.txt", "from the environment\n");
    const auto runWith = [&](std::vector<std::string> args, std::vector<std::string> env) {
        return runProgram(args, RunSettings{folder.path(), {}, env, {"PRINTER", "LPDEST"}});
    };
    const RunResult printer =
        runWith({kQuilletPrint, "job.txt"}, {"PRINTER=QuilletCli", "LPDEST=QuilletMemo"});
    EXPECT_TRUE(contains(printer.out, "sent to QuilletCli")) << printer.out << printer.err;
    const RunResult lpdest = runWith({kQuilletPrint, "job.txt"}, {"PRINTER=", "LPDEST=QuilletCli"});
    EXPECT_TRUE(contains(lpdest.out, "sent to QuilletCli")) << lpdest.out << lpdest.err;
    const RunResult dashD =
        runWith({kQuilletPrint, "-d", "QuilletCli", "job.txt"}, {"PRINTER=QuilletMemo"});
    EXPECT_TRUE(contains(dashD.out, "sent to QuilletCli")) << dashD.out << dashD.err;
    const RunResult file =
        runWith({kQuilletPrint, "-o", "job.pdf", "job.txt"}, {"PRINTER=QuilletCli"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(folder.has("job.pdf"));
    const RunResult missing = runWith({kQuilletPrint, "job.txt"}, {"PRINTER=NoSuchQueue"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "no printer queue \"NoSuchQueue\" (named by PRINTER;"))
        << missing.err;
}

// --option takes any job attribute, as lp -o does: the ones the program knows are checked
// against the queue, the rest go to the server as given.
TEST_F(QuilletPrintCups, AnyJobAttributeArrivesAtTheServer) {
    const std::string marker = "attributes-" + std::to_string(::getpid());
    folder.write("job.txt", marker + "\n");
    const RunResult r = runQuilletPrint(
        {"-d", "QuilletCli", "--option", "number-up=2", "--option", "job-priority=30", "--option",
         "orientation-requested=4", "--option", "copies=2", "job.txt"},
        folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sent = "job.txt: 1 page sent to QuilletCli as job ";
    ASSERT_TRUE(contains(r.out, sent)) << r.out;
    EXPECT_TRUE(arrived("QuilletCli", marker));
    const int job = std::atoi(r.out.c_str() + r.out.find(sent) + sent.size());
    ASSERT_GT(job, 0) << r.out;
    // Orientation turns the page the job draws (as -r does), so it is not sent.
    EXPECT_EQ(testing::jobAttributes(job, {"number-up", "job-priority", "copies"}),
              (std::map<std::string, std::string>{
                  {"number-up", "2"}, {"job-priority", "30"}, {"copies", "2"}}));

    // A value the server refuses is the server's to say (in the server's language).
    const RunResult refused =
        runQuilletPrint({"-d", "QuilletCli", "--option", "number-up=7", "job.txt"}, folder.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "the print server refused the job: ")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "number-up")) << refused.err;
}

// The server fits the wide page onto the portrait sheet by turning it: the words of the
// page arrive running up the sheet, and the line is as long as the turned sheet allows.
// The only test that prints on QuilletTwo.
TEST_F(QuilletPrintCups, LandscapeJobArrivesTurnedWithTheWideTextColumn) {
    // At 10 points about 88 Courier characters fit across A4 portrait and 130 across
    // landscape: the line's end shows only on the turned sheet.
    const std::string marker = "landscape-" + std::to_string(::getpid());
    // With a five-digit process number the line has 10 + 5 + 90 + 3 = 108 characters, more than
    // the 88 that fit upright and fewer than the 130 that fit across. It has no spaces, so
    // pdftotext reports it as one word.
    folder.write("wide.txt", marker + std::string(90, '=') + "END\n");
    const RunResult r = runQuilletPrint({"-d", "QuilletTwo", "-r", "--size", "10", "--option",
                                         "media=iso_a4_210x297mm", "wide.txt"},
                                        folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(arrived("QuilletTwo", marker));
    const std::string out = outputDir + "/QuilletTwo.pdf";
    const std::string words =
        runProgram({"/usr/bin/pdftotext", "-bbox", out, "-"}, RunSettings{"/", {}, {}, {}}).out;
    // With -bbox each word is an element whose attributes hold its box and whose text follows the
    // ">". The marker is found first, then rfind() steps back to the start of that element.
    const std::size_t word = words.find(">" + marker);
    ASSERT_NE(word, std::string::npos) << words;
    const std::size_t open = words.rfind("<word ", word);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    ASSERT_EQ(std::sscanf(words.c_str() + open,
                          "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                          &xMax, &yMax),
              4);
    // Unscaled, 108 characters of 6 points are about 648 points long and some 10 points thick. A
    // turned line has its length in y, while an upright one would have it in x and fail.
    EXPECT_GT(yMax - yMin, 10 * (xMax - xMin)) << "the line runs along the sheet's length";
    EXPECT_TRUE(contains(words, "END")) << words;
}

// Several files with an index, printed on both sides: one job, all of them in it.
TEST_F(QuilletPrintCups, CombinedDocumentArrivesAsOneJob) {
    const std::string marker = "pack-" + std::to_string(::getpid());
    folder.write("one.txt", marker + "-first\n");
    folder.write("two.txt", marker + "-second\n");
    folder.write("three.txt", marker + "-third\n");
    const RunResult r =
        runQuilletPrint({"-d", "QuilletReview", "--combine", "--index", "--option",
                         "sides=two-sided-long-edge", "one.txt", "two.txt", "three.txt"},
                        folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sent = "one.txt and 2 more files: 3 pages sent to QuilletReview as job ";
    EXPECT_TRUE(contains(r.out, sent)) << r.out;
    EXPECT_EQ(r.out.find("sent to"), r.out.rfind("sent to")) << "one job only: " << r.out;
    // Each job replaces the queue's output file: all three files in it make one job.
    ASSERT_TRUE(arrived("QuilletReview", marker + "-third"));
    const std::string out = outputDir + "/QuilletReview.pdf";
    const std::string text = pdfText(out);
    const std::size_t first = text.find(marker + "-first"), second = text.find(marker + "-second");
    EXPECT_LT(first, second);
    EXPECT_LT(second, text.find(marker + "-third"));
    // The index and its blank back, then each file on a front: 1 + 1 + 2 + 2 + 1.
    EXPECT_EQ(pdfInfo(out, "Pages"), "7");
}

TEST_F(QuilletPrintCups, RefusingQueueGivesTheServerReason) {
    folder.write("job.txt", "refused\n");
    const RunResult r = runQuilletPrint({"-d", "QuilletRejecting", "job.txt"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "quillet-print: job.txt: ")) << r.err;
    // This is the reason set on the queue. It must reach the user and not be replaced by a general
    // error.
    EXPECT_TRUE(contains(r.err, "rejecting for the tests")) << r.err;
}

TEST_F(QuilletPrintCups, UnknownOptionValueIsRefusedBeforeAnyJob) {
    folder.write("job.txt", "x\n");
    const RunResult r =
        runQuilletPrint({"-d", "QuilletMemo", "--option", "media=Bogus", "job.txt"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Bogus")) << r.err;
    // The summary line with "sent to" is printed for a job that was handed over, so its absence
    // shows that nothing went to the queue.
    EXPECT_FALSE(contains(r.out, "sent to"));
}

TEST_F(QuilletPrintCups, ListPrintersShowsNameStatusAndForm) {
    const RunResult r = runQuilletPrint({"--list-printers"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* expected : {"QuilletMemo", "Memo printer", "Save as PDF", "A4 210 x 297 mm"}) {
        EXPECT_TRUE(contains(r.out, expected)) << expected << "\n" << r.out;
    }
    // The space after each queue name ties the search to the whole name in its column, not to the
    // start of a longer one.
    const std::pair<const char*, const char*> states[] = {
        {"QuilletMemo ", "ready"},
        {"QuilletStopped ", "paused"},
        {"QuilletRejecting ", "rejecting jobs"},
    };
    for (const auto& [queue, state] : states) {
        const std::size_t at = r.out.find(queue);
        ASSERT_NE(at, std::string::npos) << queue;
        // Cuts out the one row. Searching the whole list would let another queue's state satisfy
        // the check.
        const std::string row = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_TRUE(contains(row, state)) << row;
        // A paused or rejecting queue must not be called ready as well.
        if (std::string(state) != "ready") {
            EXPECT_FALSE(contains(row, "ready")) << row;
        }
    }
}

}  // namespace
}  // namespace quillet::testing

namespace quillet::testing {
namespace {

TEST(QuilletPrintMargins, MarginsOutsideThePrintableAreaAreRefusedUnlessForced) {
    // The PDF destination's minimum margins are 0.50 cm on every side.
    struct Case {
        // These are placed ahead of -o and the file name, so each case adds only its margin
        // options.
        std::vector<std::string> args;
        std::string profileLeft;  // the profile's left margin
        int status;
        std::string said;  // part of standard error; empty: nothing about margins
    };
    // The limit itself is allowed: 0.5 passes and 0.1 does not. In "0.2,0.5,0.3,1" the first value
    // is the top margin and the third the right one, and both faults are reported in one message.
    // A negative margin is shown with a real minus sign, though the profile stores a hyphen.
    const Case cases[] = {
        {{},
         "-1.00 cm",
         1,
         "quillet-print: The left margin (\u22121.00 cm) is outside the printable area (0.50 "
         "cm). Use --force to print anyway."},
        {{"--force"}, "-1.00 cm", 0, ""},
        {{"--left", "0.1"},
         "2.00 cm",
         1,
         "The left margin (0.10 cm) is outside the printable area (0.50 cm)."},
        {{"--margins", "0.2,0.5,0.3,1"},
         "2.00 cm",
         1,
         "The top margin (0.20 cm) is outside the printable area (0.50 cm). The right margin "
         "(0.30 cm) is outside the printable area (0.50 cm)."},
        {{"--left", "0.5"}, "2.00 cm", 0, ""},
        {{"--left", "0.1", "--force"}, "2.00 cm", 0, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        AppState state = profileState("l{x}");
        // The other three margins stay at 2.00 cm, so a complaint can concern only the left one or
        // those set by options.
        state.margins.left = c.profileLeft;
        ASSERT_TRUE(saveProfile(state, folder / "QUILLET.INI").ok());
        folder.write("a.txt", "text\n");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "a.pdf", "a.txt"});
        const RunResult r = runQuilletPrint(args, folder.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        // The two branches are opposites: either no margin message and a PDF, or the message and
        // no PDF.
        if (c.said.empty()) {
            EXPECT_FALSE(contains(r.err, "printable area")) << r.err;
            EXPECT_TRUE(std::filesystem::exists(folder / "a.pdf")) << r.err;
        } else {
            EXPECT_TRUE(contains(r.err, c.said)) << r.err;
            EXPECT_FALSE(std::filesystem::exists(folder / "a.pdf"));
        }
    }
}

}  // namespace
}  // namespace quillet::testing

namespace quillet::testing {
namespace {

TEST(QuilletPrintPdf, EachPdfIsTitledAfterItsFile) {
    TempFolder folder;
    folder.write("alpha.txt", "a\n");
    folder.write("beta.log", "b\n");
    struct Case {
        std::vector<std::string> args;
        std::string pdf;
        std::string title;
    };
    // Without -o the ending is replaced in the file name, beta.log giving beta.pdf, while the
    // title keeps the full name.
    const Case cases[] = {
        {{"-o", "a.pdf", "alpha.txt"}, "a.pdf", "alpha.txt"},
        {{"beta.log"}, "beta.pdf", "beta.log"},
        {{"-o", "s.pdf", "-"}, "s.pdf", "standard input"},
    };
    for (const Case& c : cases) {
        // Each run gets the same standard input, but only the case with "-" prints it.
        const RunResult r = runQuilletPrint(c.args, folder.path(), "from stdin\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pdfInfo(folder / c.pdf, "Title"), c.title);
        EXPECT_TRUE(pdfInfo(folder / c.pdf, "Creator").starts_with("Quillet/2 ")) << c.pdf;
        // pdfInfo() returns an empty text for a field it does not find, so this checks that the
        // date is there without fixing its value.
        EXPECT_FALSE(pdfInfo(folder / c.pdf, "CreationDate").empty()) << c.pdf;
    }
}

}  // namespace
}  // namespace quillet::testing
