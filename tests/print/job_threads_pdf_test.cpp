// A PDF job on several threads against the same job on one: the same bytes, whatever the
// listing asks for, and a stopped job leaves no file.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/cancel_token.h"
#include "pdf/file_sink.h"
#include "pdf/pdf_device.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "support/command_output.h"
#include "support/fixed_clock.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::commandOutput;
using testing::TempFolder;
using testing::writeWholeFile;

// Source code with tabs, accents, Arabic and CJK lines that are shaped, colour escapes
// (printed as symbols unless read), and enough of it for a few dozen pages.
std::string corpusText(int repeats) {
    std::string text;
    // Each pass adds 25 lines, five of mixed content and twenty of plain code, so corpusText(60)
    // gives 1500 lines and corpusText(25) gives 625.
    for (int i = 0; i < repeats; ++i) {
        text +=
            "#include <stdio.h>\n"
            "int main(void)\t{ return printf(\"%d\\n\", " +
            std::to_string(i) +
            "); }  /* caf\xC3\xA9 */\n"
            "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83 world\n"
            "\xE5\x9C\x93 \xE5\x85\x83 \xE5\x86\x86 \xE4\xB8\x80\xE4\xB8\x81 cjk\n"
            "\x1b[1mbold\x1b[0m \x1b[31mred " +
            std::string(static_cast<std::size_t>(i % 7), '.') + "\x1b[39m plain\n";
        // The number runs on from pass to pass (pass 2 writes 40 to 59), so no two of these lines
        // are alike and text put on the wrong page changes the bytes.
        for (int line = 0; line < 20; ++line)
            text += "    x = y + " + std::to_string(i * 20 + line) + ";  // some words\n";
    }
    return text;
}

// The file with its creation date (the device's clock, not the job's) blanked out.
std::string withoutCreationDate(const std::string& pdf) {
    // The date stands in two places, the /CreationDate entry and the XMP metadata, and both must
    // go or two runs could differ by the time they were made. Being static, the pattern is
    // compiled once.
    static const std::regex date(
        R"(/CreationDate \(D:[0-9]{14}[^)]*\)|<xmp:CreateDate>[^<]*</xmp:CreateDate>)");
    // The marker left behind lets a test check that a date was really found.
    return std::regex_replace(pdf, date, "(date)");
}

// One listing setup, which job() turns into a snapshot; name only labels failures.
struct Case {
    const char* name;
    bool twoUp;
    bool lineNumbers;
    const char* highlight;  // empty: none
    bool ansi;
    const char* pages;  // empty: all
    bool tagged;
    bool combine;
};

// print() keeps the outcome of the latest job in result, so a test has to check result before it
// prints again.
class JobThreadsPdf : public ::testing::Test {
protected:
    JobSnapshot job(const Case& c) const {
        JobSnapshot job;
        job.path = input;
        job.layout.oneSided = c.twoUp ? 0 : 1;
        job.layout.lineNumbers = c.lineNumbers ? 1 : 0;
        job.layout.wrapLines = 1;
        job.layout.bottomEnabled = 1;
        job.layout.titleSpec = "l{%f}, C{%d %t}, r{Page %p/%P}";
        job.layout.bottomSpec = "c{bottom %p}";
        job.font.attrs = makeOutlineFattrs("Courier");
        job.font.pointSize = 8 * 65536;
        job.highlight.language = c.highlight;
        job.listing.terminalColours = c.ansi ? TerminalColours::on : TerminalColours::off;
        job.listing.pages = c.pages;
        job.listing.taggedPdf = c.tagged;
        // path stays set to the first input; files then names both, in printing order.
        if (c.combine)
            job.files = {input, second};
        // The margins are worked out against the same form that print() gives the device.
        EXPECT_TRUE(computePageGeometry(MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"},
                                        form, job.geometry)
                        .ok());
        return job;
    }

    // The PDF's bytes; empty when the job did not finish.
    std::string print(JobSnapshot job, int threads, const std::string& name,
                      const JobControl& control = {}) {
        const std::string pdf = folder.file(name);
        // The snapshot was passed by value, so the thread count changes only this copy.
        job.listing.jobThreads = threads;
        PdfDevice device(form, fonts, [pdf] { return std::make_unique<FileSink>(pdf, true); });
        device.setTitle("corpus.c");
        // A fixed time for the job keeps the date and time in the title equal from run to run.
        const FixedClock clock({2026, 12, 17, 1, 2, 3});
        result = runPrintJob(job, device, clock, control);
        return result.ok() ? withoutCreationDate(commandOutput("cat '" + pdf + "'"))
                           : std::string();
    }

    // Both inputs are written for every test, even where the job reads only one, so the folder
    // starts with two entries.
    void SetUp() override {
        form.flAttributes = HCAPS_CURRENT;
        writeWholeFile(input, corpusText(60));
        writeWholeFile(second, corpusText(25));
    }

    // Must stay ahead of input and second: members are initialised in declaration order, and both
    // call folder.file().
    TempFolder folder;
    std::string input = folder.file("corpus.c");
    std::string second = folder.file("second.c");
    HCINFO form = makeForm("A4", 210, 297, 5, 5, 205, 292);
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    JobResult result;
};

TEST_F(JobThreadsPdf, EveryThreadCountWritesTheOneThreadBytes) {
    const Case cases[] = {
        {"one page per sheet, tagged", false, false, "", false, "", true, false},
        {"two pages per sheet, numbers, untagged", true, true, "", false, "", false, false},
        {"two pages per sheet, numbers, tagged", true, true, "", false, "", true, false},
        {"highlighted", true, true, "c", false, "", true, false},
        {"terminal colours read", false, true, "", true, "", true, false},
        {"a page range", true, false, "", false, "2-3,6-", true, false},
        {"two files in one document", true, true, "", false, "", true, true},
        {"two files, untagged", false, false, "", false, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-thread run is the reference, made afresh for each case because the settings
        // change the bytes.
        const std::string one = print(job(c), 1, "one.pdf");
        ASSERT_TRUE(result.ok()) << result.error();
        // A listing of a few pages would give the threads little to share out, so a short one
        // fails here.
        ASSERT_GT(result->pagesPrinted, 8);
        ASSERT_EQ(one.substr(0, 5), "%PDF-");
        ASSERT_NE(one.find("(date)"), std::string::npos);
        for (const int threads : {2, 5}) {
            SCOPED_TRACE(threads);
            const std::string many = print(job(c), threads, "many.pdf");
            ASSERT_TRUE(result.ok()) << result.error();
            // Compared inside EXPECT_TRUE so that a mismatch reports two sizes instead of dumping
            // two whole PDFs.
            EXPECT_TRUE(many == one) << "sizes " << many.size() << " and " << one.size();
        }
    }
}

// Stopped while pages are being deflated on the other threads: nothing is left in the
// folder but the two inputs.
TEST_F(JobThreadsPdf, AJobStoppedMidwayLeavesNoFile) {
    for (const bool tagged : {true, false}) {
        SCOPED_TRACE(tagged ? "tagged" : "untagged");
        // Each pass needs its own token, as the last one has been cancelled. The control holds
        // only a pointer to it, so it has to outlive the print call.
        CancelToken token;
        JobControl control;
        control.cancel = &token;
        control.progress = [&](const JobProgress& p) {
            if (p.phase == JobProgress::Phase::printing && p.page == 12)
                token.cancel();
        };
        const Case c{"", false, true, "", false, "", tagged, false};
        EXPECT_EQ(print(job(c), 4, "stopped.pdf", control), "");
        // print() returns an empty string for any failure; this tells a stop from an error.
        EXPECT_TRUE(result.cancelled());
        // A cancelled result still carries its page count: the page that triggered the stop is
        // counted, and none follows it.
        EXPECT_EQ(result->pagesPrinted, 12);
        EXPECT_EQ(folder.entryCount(), 2u);
    }
}

}  // namespace
}  // namespace quillet
