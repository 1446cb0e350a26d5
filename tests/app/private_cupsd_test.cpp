// Select Printer and Print! against the private print server that scripts/test.sh starts.
#include <cups/cups.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include <sstream>

#include "dialog_fixture.h"
#include "printer/job_options.h"
#include "support/command_output.h"
#include "support/private_server.h"
#include "support/scoped_env.h"
#include "support/server_jobs.h"

namespace quillet {
namespace {

// Upper limit for the waits on a print job, one minute. The waits end as soon as their condition
// holds, so a run that works does not spend the whole time.
constexpr int kJobTimeoutMs = 60000;

class PrivateCupsd : public DialogFixture {
protected:
    // The server check stands before the base set-up, so that a return from it leaves
    // DialogFixture::SetUp unrun.
    void SetUp() override {
        QUILLET_NEEDS_PRIVATE_SERVER();
        DialogFixture::SetUp();
    }
};

TEST_F(PrivateCupsd, SelectPrinterListsTheQueuesSortedAndTakesOnlyAConfirmedOne) {
    services_.printerChoice = [](const QStringList&) { return std::nullopt; };
    click(id::kSelectPrinter);
    ASSERT_TRUE(settle());
    ASSERT_EQ(services_.printerLists.size(), 1u);
    const QStringList& names = services_.printerLists[0];
    // A queue without a comment is listed by its name but sorts first, by its empty comment.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), "QuilletPlain");
    EXPECT_TRUE(names.contains("Memo printer"));
    EXPECT_TRUE(names.contains("Save as PDF"));
    EXPECT_LT(names.indexOf("Memo printer"), names.indexOf("Save as PDF"));
    EXPECT_EQ(text(id::kPrinterField), "");
    EXPECT_FALSE(state_->currentQueue.has_value());

    selectPrinterNamed("Memo printer");
    EXPECT_EQ(text(id::kPrinterField), "Memo printer");
    ASSERT_TRUE(state_->currentQueue.has_value());
    EXPECT_EQ(state_->currentQueue->name, "QuilletMemo");
    EXPECT_EQ(state_->currentForm.cx, 210);  // the server's default A4
    // The PPD's A4 printable area: 7 mm at the sides, 13 mm at the top and bottom.
    EXPECT_EQ(text(id::kTopMargin), "1.30 cm");
    EXPECT_EQ(text(id::kLeftMargin), "0.70 cm");
    EXPECT_EQ(text(id::kRightMargin), "0.70 cm");
    EXPECT_EQ(text(id::kBottomMargin), "1.30 cm");
    EXPECT_EQ(state_->options.printerChosen, 1);
}

// Each queue's state beside its name, the chosen one current the next time, no note while
// the server answers; Job Properties is titled with the queue.
TEST_F(PrivateCupsd, SelectPrinterShowsStatesAndTheCurrentQueue) {
    selectPrinterNamed("Memo printer");
    click(id::kSelectPrinter);
    ASSERT_TRUE(settle());
    const PrinterListing& listing = services_.printerListings.back();
    auto stateOf = [&listing](const char* name) {
        const qsizetype at = listing.names.indexOf(name);
        return at < 0 ? QStringLiteral("(not listed)") : listing.states[at];
    };
    EXPECT_EQ(stateOf("Stopped printer"), "stopped");
    EXPECT_EQ(stateOf("Rejecting printer"), "not accepting jobs");
    EXPECT_EQ(stateOf("Memo printer"), "");
    EXPECT_EQ(stateOf("Save as PDF"), "");
    EXPECT_EQ(listing.current, listing.names.indexOf("Memo printer"));
    EXPECT_EQ(listing.note, "");

    std::string titled;
    services_.jobOptionsEdit = [&titled](JobOptionModel& model) {
        titled = model.queueName;
        return false;
    };
    click(id::kJobProperties);
    ASSERT_TRUE(settle());
    EXPECT_EQ(titled, "Memo printer");
}

TEST_F(PrivateCupsd, PrintOnARejectingQueueReportsTheServersReason) {
    const std::string file = writeFile("memo.txt", "one line\n");
    services_.files.push_back(QString::fromStdString(file));
    click(id::kFileChoose);
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    selectPrinterNamed("Rejecting printer");
    ASSERT_EQ(text(id::kPrinterField), "Rejecting printer");
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].kind, MessageKind::error);
    EXPECT_TRUE(services_.messages[0].text.startsWith("Printing failed: "))
        << services_.messages[0].text.toStdString();
    // The server's own reason, as the private server states it for that queue.
    EXPECT_NE(services_.messages[0].text.indexOf("rejecting for the tests"), -1);
}

TEST_F(PrivateCupsd, AClassShowsTheFormsAndOptionsOfItsFirstMember) {
    selectPrinterNamed("Class of two");
    ASSERT_EQ(state_->currentQueue->name, "QuilletClass");
    EXPECT_EQ(fixedText(state_->currentForm.szFormname), "A4");
    const int fields[] = {id::kTopMargin, id::kLeftMargin, id::kRightMargin, id::kBottomMargin};
    const char* expected[] = {"1.30 cm", "0.70 cm", "0.70 cm", "1.30 cm"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(fields[i]), expected[i]) << fields[i];

    JobOptionModel seen;
    services_.jobOptionsEdit = [&seen](JobOptionModel& model) {
        seen = model;
        return true;
    };
    click(id::kJobProperties);
    ASSERT_TRUE(settle());
    const JobOptionEntry* media = seen.find("media");
    ASSERT_NE(media, nullptr);
    // Ours in English, or the print server's own word where it has one (German: "Medien").
    EXPECT_NE(media->label, "media");
    EXPECT_GT(media->choices.size(), 5u);  // a list of papers, not an empty text field
    EXPECT_EQ(media->current, "iso_a4_210x297mm");
    EXPECT_EQ(state_->currentQueue->printers, "QuilletMemo");
    EXPECT_EQ(text(id::kLeftMargin), "0.70 cm");
}

// Pixels of the first page whose channels differ by more than a grey's would: colour.
int colouredPixels(const std::string& pdf) {
    const std::string ppm =
        testing::commandOutput("pdftoppm -r 50 -f 1 -l 1 '" + pdf + "' 2>/dev/null");
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, largest = 0;
    in >> magic >> width >> height >> largest;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0)
        return -1;
    int coloured = 0;
    char rgb[3];
    while (in.read(rgb, 3)) {
        const auto [low, high] =
            std::minmax({static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                         static_cast<unsigned char>(rgb[2])});
        if (high - low > 40)
            ++coloured;
    }
    return coloured;
}

// A queue whose default colour mode is monochrome stores none, yet its jobs print the
// highlighting in the mono style; the same job saved as PDF keeps its colours.
TEST_F(PrivateCupsd, AMonochromeQueuePrintsHighlightingInBlack) {
    constexpr const char* kQueue = "QuilletBlack";
    const std::string file = writeFile(
        "sample.c",
        "/* A comment. */\n#include <stdio.h>\nint main(void) {\n"
        "    const char* text = \"a string\";\n    return printf(\"%s %d\\n\", text, 42);\n}\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("14");
    state_->highlight.language = "auto";
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_GT(colouredPixels(path("sample.pdf")), 100) << "highlighted in colour";

    const std::filesystem::path out = testing::privateServerOutput() / "QuilletBlack.pdf";
    std::error_code ignored;  // root's file, for a run as another user: checked below
    std::filesystem::remove(out, ignored);
    int newest = 0;
    for (const auto& [id, state] : testing::serverJobs(kQueue, 0))
        newest = std::max(newest, id);
    selectPrinterNamed("Black printer");
    ASSERT_EQ(state_->currentQueue->name, kQueue);
    EXPECT_FALSE(decodeQueueJobOptions(*state_->currentQueue).values.contains("print-color-mode"));
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto jobs = testing::serverJobs(kQueue, newest);
            return !jobs.empty() && jobs[0].state == IPP_JSTATE_COMPLETED;
        },
        kJobTimeoutMs));
    ASSERT_TRUE(std::filesystem::exists(out));
    // The queues' output is root's: a run as another user (the comma-locale one) cannot look.
    if (::access(out.c_str(), R_OK) != 0)
        GTEST_SKIP() << out << " is readable by root only";
    EXPECT_EQ(colouredPixels(out.string()), 0);
    const std::string words = testing::commandOutput("pdftotext '" + out.string() + "' -");
    EXPECT_NE(words.find("a string"), std::string::npos) << words;
}

// The status row's Cancel button stops a job on a queue: the server shows it cancelled.
TEST_F(PrivateCupsd, CancelWhilePrintingCancelsTheJobOnTheServer) {
    constexpr const char* kQueue = "QuilletDialogCancel";
    std::string text;
    for (int i = 1; i <= 40000; ++i)
        text += "line " + std::to_string(i) + " of a long listing\n";
    const std::string file = writeFile("long.txt", text);
    services_.files.push_back(QString::fromStdString(file));
    click(id::kFileChoose);
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    selectPrinterNamed("Dialog cancelled jobs");
    ASSERT_EQ(state_->currentQueue->name, kQueue);
    state_->bigJobSheets = 0;
    int newest = 0;
    for (const auto& [id, state] : testing::serverJobs(kQueue, 0))
        newest = std::max(newest, id);

    ASSERT_TRUE(press(id::kPrint));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return dialog_->statusText().startsWith("Printing page ") &&
                   !testing::serverJobs(kQueue, newest).empty();
        },
        kJobTimeoutMs))
        << dialog_->statusText().toStdString();
    auto* cancel = dialog_->findChild<QPushButton*>(QStringLiteral("cancelJob"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    EXPECT_TRUE(dialog_->statusText().startsWith("Cancelled after page "))
        << dialog_->statusText().toStdString();
    EXPECT_TRUE(services_.messages.empty());
    const auto jobs = testing::serverJobs(kQueue, newest);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED) << "job " << jobs[0].id;
}

// The queue that wants a login, over the server's loopback TCP port (on the socket cupsd
// trusts the caller's uid instead of asking). The job thread asks; the login prompt shows
// on the window's thread with the user name field preset, and its answer is used.
TEST_F(PrivateCupsd, PasswordQueueAsksForALoginAndPrintsOnlyWithTheRightOne) {
    const testing::PrivateLogin login = testing::privateServerLogin();
    if (!login.missing.empty())
        GTEST_SKIP() << login.missing;
    const std::string port = login.port;
    const QString user = QString::fromStdString(login.user);
    const QString password = QString::fromStdString(login.password);
    // Its one output file is shared with the command line's password tests.
    const testing::QueueLock queueLock("QuilletLocked");
    ASSERT_TRUE(queueLock.held());
    const testing::ScopedEnv server("CUPS_SERVER", "127.0.0.1:" + port);
    const testing::ScopedEnv timeout("QUILLET_SERVER_TIMEOUT", "20");

    services_.files.push_back(QString::fromStdString(writeFile("memo.txt", "locked memo\n")));
    click(id::kFileChoose);
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    selectPrinterNamed("Password printer");
    ASSERT_EQ(text(id::kPrinterField), "Password printer");

    struct Case {
        const char* what;
        std::vector<std::optional<LoginAnswer>> answers;  // nothing: Cancel
        bool prints;
        const char* said;  // in the status line, or the error message
    };
    const Case cases[] = {
        {"right login", {LoginAnswer{user, password}}, true, "Sent 1 page to "},
        {"wrong user, then right",
         {LoginAnswer{"nobody-here", password}, LoginAnswer{user, password}},
         true,
         "Sent 1 page to "},
        {"wrong three times",
         {LoginAnswer{user, "x"}, LoginAnswer{user, "y"}, LoginAnswer{user, "z"}},
         false,
         "did not accept the password for "},
        {"Cancel", {std::nullopt}, false, "none was given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.messages.clear();
        services_.loginsAsked.clear();
        services_.logins.assign(c.answers.begin(), c.answers.end());
        QThread* asker = nullptr;
        services_.onLogin = [&asker] { asker = QThread::currentThread(); };
        ASSERT_TRUE(press(id::kPrint));
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled() && dialog_->runningJobs() == 0,
                                 kJobTimeoutMs);
        ASSERT_EQ(services_.loginsAsked.size(), c.answers.size());
        EXPECT_EQ(asker, dialog_->thread()) << "asked on the window's thread";
        EXPECT_FALSE(services_.loginsAsked[0].second.isEmpty()) << "the user field is preset";
        if (c.prints) {
            EXPECT_TRUE(services_.messages.empty());
            EXPECT_TRUE(dialog_->statusText().startsWith(c.said))
                << dialog_->statusText().toStdString();
        } else {
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_NE(services_.messages[0].text.indexOf(c.said), -1)
                << services_.messages[0].text.toStdString();
            EXPECT_EQ(services_.messages[0].text.indexOf(password), -1);
        }
    }
}

}  // namespace
}  // namespace quillet
