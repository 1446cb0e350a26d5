// quillet-print with what surrounds it: a profile, a terminal, a print server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "support/private_server.h"

namespace quillet::testing {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A profile as the dialog saves it: the PDF destination, 12-point Courier, a title.
AppState profileState(const std::string& title) {
    AppState state;
    state.currentQueue = makePdfQueue();
    state.options.oneSided = 1;
    setFixedText(state.options.titleSpec, title);
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier");
    state.fontinfo.fxPointSize = 12 * 65536;
    state.margins = MarginTexts{"2.00 cm", "2.00 cm", "2.00 cm", "2.00 cm"};
    return state;
}

TEST(QuilletPrintProfile, DefaultsComeFromTheProfileWhichIsNeverWritten) {
    TempFolder folder;
    ASSERT_TRUE(saveProfile(profileState("l{FROM PROFILE}"), folder / "QUILLET.INI").ok);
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
    EXPECT_FALSE(contains(pdfText(folder / "b.pdf"), "FROM PROFILE"));

    EXPECT_EQ(folder.read("QUILLET.INI"), before);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "QUILLET.INI"), stamp);
}

TEST(QuilletPrintProfile, ProfileOptionNamesAnotherFile) {
    TempFolder folder, elsewhere;
    ASSERT_TRUE(saveProfile(profileState("l{NAMED PROFILE}"), elsewhere / "mine.ini").ok);
    folder.write("a.txt", "text\n");
    const RunResult r = runQuilletPrint(
        {"--profile", elsewhere / "mine.ini", "-o", "a.pdf", "a.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(pdfText(folder / "a.pdf"), "NAMED PROFILE"));
}

TEST(QuilletPrintTerminal, ProgressOnlyOnATerminalAndNotWhenQuiet) {
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "no script(1) for a terminal";
    TempFolder folder;
    folder.write("long.txt", numberedLines(400));
    const auto onTerminal = [&](const std::string& options) {
        const std::string command = kQuilletPrint + " " + options + " long.txt";
        return runProgram({"/usr/bin/script", "-qec", command, "/dev/null"},
                          RunSettings{folder.path(), {}, {}, {}});
    };
    const RunResult shown = onTerminal("-o a.pdf");
    ASSERT_EQ(shown.status, 0) << shown.out;
    const std::string pages = pdfInfo(folder / "a.pdf", "Pages");
    EXPECT_TRUE(contains(shown.out, "\rpage 2 of " + pages)) << shown.out;

    const RunResult quiet = onTerminal("-q -o b.pdf");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_FALSE(contains(quiet.out, "page ")) << quiet.out;

    const RunResult piped = runQuilletPrint({"-o", "c.pdf", "long.txt"}, folder.path());
    EXPECT_FALSE(contains(piped.err, "page ")) << piped.err;
}

// The private print server of scripts/test.sh: its queues print into DIR/out/QUEUE.pdf.
class QuilletPrintCups : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_NEEDS_PRIVATE_SERVER();
        outputDir = privateServerOutput().string();
    }

    // Waits until the queue's output holds marker; the server prints in the background.
    bool arrived(const std::string& queue, const std::string& marker) {
        const std::string out = outputDir + "/" + queue + ".pdf";
        for (int i = 0; i < 150; ++i) {
            if (std::filesystem::exists(out) && contains(pdfText(out), marker))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    std::string outputDir;
    TempFolder folder;
};

TEST_F(QuilletPrintCups, JobArrivesAtTheQueue) {
    const std::string marker = "cli-marker-" + std::to_string(::getpid());
    folder.write("job.txt", marker + "\n");
    const RunResult r =
        runQuilletPrint({"-d", "QuilletCli", "--option", "media=A5", "job.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "job.txt: 1 page sent to QuilletCli as job ")) << r.out;
    EXPECT_TRUE(arrived("QuilletCli", marker));
    EXPECT_TRUE(folder.names() == std::vector<std::string>{"job.txt"});  // no PDF left here
}

// The server fits the wide page onto the portrait sheet by turning it: the words of the
// page arrive running up the sheet, and the line is as long as the turned sheet allows.
// The only test that prints on QuilletTwo.
TEST_F(QuilletPrintCups, LandscapeJobArrivesTurnedWithTheWideTextColumn) {
    // At 10 points about 88 Courier characters fit across A4 portrait and 130 across
    // landscape: the line's end shows only on the turned sheet.
    const std::string marker = "landscape-" + std::to_string(::getpid());
    folder.write("wide.txt", marker + std::string(90, '=') + "END\n");
    const RunResult r = runQuilletPrint({"-d", "QuilletTwo", "-r", "--size", "10", "--option",
                                         "media=iso_a4_210x297mm", "wide.txt"},
                                        folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(arrived("QuilletTwo", marker));
    const std::string out = outputDir + "/QuilletTwo.pdf";
    const std::string words =
        runProgram({"/usr/bin/pdftotext", "-bbox", out, "-"}, RunSettings{"/", {}, {}, {}}).out;
    const std::size_t word = words.find(">" + marker);
    ASSERT_NE(word, std::string::npos) << words;
    const std::size_t open = words.rfind("<word ", word);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    ASSERT_EQ(std::sscanf(words.c_str() + open,
                          "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                          &xMax, &yMax),
              4);
    EXPECT_GT(yMax - yMin, 10 * (xMax - xMin)) << "the line runs along the sheet's length";
    EXPECT_TRUE(contains(words, "END")) << words;
}

TEST_F(QuilletPrintCups, RefusingQueueGivesTheServerReason) {
    folder.write("job.txt", "refused\n");
    const RunResult r = runQuilletPrint({"-d", "QuilletRejecting", "job.txt"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "quillet-print: job.txt: ")) << r.err;
    EXPECT_TRUE(contains(r.err, "rejecting for the tests")) << r.err;
}

TEST_F(QuilletPrintCups, UnknownOptionValueIsRefusedBeforeAnyJob) {
    folder.write("job.txt", "x\n");
    const RunResult r =
        runQuilletPrint({"-d", "QuilletMemo", "--option", "media=Bogus", "job.txt"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Bogus")) << r.err;
    EXPECT_FALSE(contains(r.out, "sent to"));
}

TEST_F(QuilletPrintCups, ListPrintersShowsNameStatusAndForm) {
    const RunResult r = runQuilletPrint({"--list-printers"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* expected : {"QuilletMemo", "Memo printer", "Save as PDF", "A4 210 x 297 mm"}) {
        EXPECT_TRUE(contains(r.out, expected)) << expected << "\n" << r.out;
    }
    const std::size_t stopped = r.out.find("QuilletStopped");
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_TRUE(contains(r.out.substr(stopped, r.out.find('\n', stopped) - stopped), "paused"));
}

}  // namespace
}  // namespace quillet::testing
