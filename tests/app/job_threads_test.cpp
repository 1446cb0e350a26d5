// Print! and AutoSize on their own threads, into the PDF destination.
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/listing_options_dialog.h"
#include "app/qt_password_prompt.h"
#include "base/posix_file.h"
#include "dialog_fixture.h"
#include "support/command_output.h"

namespace quillet {
namespace {

using testing::commandOutput;
using testing::pdfPageCount;

constexpr int kJobTimeoutMs = 60000;

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Holds the dialog's job threads until the test opens it; opening twice is harmless, so a test
// can open it again at its end and never leave a thread waiting when a check failed.
class JobGate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class JobThreads : public DialogFixture {
protected:
    // A test that stopped early must not leave a job waiting while the dialog closes.
    void TearDown() override {
        gate_.open();
        DialogFixture::TearDown();
    }
    // Jobs started after this wait at the gate until gate_.open().
    void holdJobs() {
        dialog_->setJobGate([this] { gate_.wait(); });
    }

    JobGate gate_;
};

// The job builder reads the file on a thread of its own: while a check is held there, the
// dialog's event loop goes on (a timer fires), and once it answers Print! or AutoSize refuses,
// asks or starts as before.
TEST_F(JobThreads, FileChecksRunOffTheDialogThreadAndTheEventLoopGoesOn) {
    chooseEverything(writeFile("memo.txt", "memo\n"));
    field(id::kSizeField)->setText("10");
    // A FIFO held open by a writer that never writes.
    const std::string fifo = path("idle-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileDescriptor writer(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(writer.valid());
    const std::string binary = writeFile("program.bin", std::string("\x7f"
                                                                    "ELF\n") +
                                                            std::string(3, '\0') + "more\n");
    struct Case {
        int command;
        std::string file;
        const char* refusal;  // words of the error shown; nothing: none
        bool asksBinary;
        bool starts;
    };
    const bool procWritable = ::access("/proc", W_OK | X_OK) == 0;
    const Case cases[] = {
        {id::kPrint, fifo, "a pipe or device", false, false},
        {id::kAutoSize, fifo, "a pipe or device", false, false},
        // Its size is measured on the destination's device, which an unprivileged user
        // cannot open beside /proc/version: refused after the check, never blocked.
        {id::kAutoSize, "/proc/version", procWritable ? nullptr : "output folder", false,
         procWritable},
        {id::kPrint, binary, nullptr, true, false},
        {id::kPrint, path("memo.txt"), nullptr, false, true},
    };
    const auto guiThread = std::this_thread::get_id();
    // A gate of its own for each case, for the test's length: a finished check thread is
    // joined only when the window goes, so one gate reused case after case would be written
    // while an earlier case's thread still counts as touching it.
    // A started job waits at a gate of its own too, so the check that its button is disabled
    // cannot come after a quick job has already ended.
    struct Probe {
        JobGate gate;
        JobGate job;
        std::thread::id checkedOn;
    };
    struct OpenAtEnd {
        JobGate& gate;
        ~OpenAtEnd() { gate.open(); }
    };
    Probe probes[std::size(cases)];
    std::size_t next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Probe& probe = probes[next++];
        JobGate& check = probe.gate;
        std::thread::id& checkedOn = probe.checkedOn;
        const OpenAtEnd releaseJob{probe.job};
        dialog_->setCheckGate([&probe] {
            probe.checkedOn = std::this_thread::get_id();
            probe.gate.wait();
        });
        dialog_->setJobGate([&probe] { probe.job.wait(); });
        services_.messages.clear();
        services_.questions.clear();
        services_.answers.push_back(false);  // No to a binary file
        field(id::kFileField)->setText(QString::fromStdString(c.file));
        click(c.command);
        EXPECT_TRUE(dialog_->checkingJob());
        bool fired = false;
        QTimer::singleShot(10, [&fired] { fired = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, kJobTimeoutMs))
            << "the event loop runs while the file is checked";
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_TRUE(services_.questions.empty());
        EXPECT_EQ(dialog_->runningJobs(), 0u);
        check.open();
        ASSERT_TRUE(checked());
        EXPECT_NE(checkedOn, guiThread);
        EXPECT_NE(checkedOn, std::thread::id());
        if (c.refusal) {
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_NE(services_.messages[0].text.indexOf(c.refusal), -1)
                << services_.messages[0].text.toStdString();
        }
        EXPECT_EQ(services_.questions.size(), c.asksBinary ? 1u : 0u);
        EXPECT_EQ(!button(c.command)->isEnabled(), c.starts);
        probe.job.open();
        QTRY_VERIFY_WITH_TIMEOUT(button(c.command)->isEnabled(), kJobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);
        if (!c.refusal) {
            EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
        }
        services_.answers.clear();
    }
}

// An answer that comes after Print! was pressed again, or after the window began to close,
// is dropped: only the latest press goes on, and a closing window starts nothing.
TEST_F(JobThreads, OutOfDateFileChecksAreDropped) {
    const std::string binary = writeFile("program.bin", std::string("\x7f"
                                                                    "ELF\n") +
                                                            std::string(3, '\0') + "more\n");
    chooseEverything(writeFile("memo.txt", "memo\n"));
    field(id::kSizeField)->setText("10");
    dialog_->setCheckGate([this] { gate_.wait(); });
    field(id::kFileField)->setText(QString::fromStdString(binary));
    click(id::kPrint);
    field(id::kFileField)->setText(QString::fromStdString(path("memo.txt")));
    click(id::kPrint);
    gate_.open();
    ASSERT_TRUE(checked());
    EXPECT_TRUE(services_.questions.empty()) << "the binary file's check was out of date";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(path("memo.pdf")), kJobTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);

    std::filesystem::remove(path("memo.pdf"));
    JobGate closing;
    dialog_->setCheckGate([&closing] { closing.wait(); });
    click(id::kPrint);
    ASSERT_TRUE(closeAndWait(kJobTimeoutMs));
    closing.open();
    ASSERT_TRUE(checked());
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path("memo.pdf")));
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
}

TEST_F(JobThreads, PrintRunsIntoThePdfDestinationWithTheRightPagesAndTitle) {
    const std::string file = writeFile("report.txt", numberedLines(200));
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kTitleField)->setText("C{Quarterly %f}");
    field(id::kSizeField)->setText("12.7");

    ASSERT_TRUE(press(id::kPrint));
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_EQ(state_->fontinfo.fxPointSize, 786432);
    EXPECT_EQ(text(id::kSizeField), "12");
    EXPECT_FALSE(button(id::kPrint)->isEnabled());
    EXPECT_TRUE(button(id::kAutoSize)->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const std::string pdf = path("report.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // 200 lines at 12 points on A4 with 1 cm margins, 61 lines a page.
    const int pages = pdfPageCount(pdf);
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(dialog_->statusText(), QString::fromStdString("Saved 4 pages to " + pdf));
    const std::string firstPage = commandOutput("pdftotext -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(firstPage.find("Quarterly report.txt"), std::string::npos) << firstPage;
    EXPECT_NE(firstPage.find("line 1"), std::string::npos);
    const std::string lastPage =
        commandOutput("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) +
                      " '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(lastPage.find("line 200"), std::string::npos);
}

TEST_F(JobThreads, AutoSizeAndPrintRunTogetherAndGiveTheirButtonsBack) {
    const std::string file = writeFile("wide.txt", std::string(150, 'W') + "\nshort\n");
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("8");

    services_.answers.push_back(true);  // set the hard-to-read size all the same
    holdJobs();
    ASSERT_TRUE(press(id::kAutoSize));
    ASSERT_TRUE(press(id::kPrint));
    EXPECT_FALSE(button(id::kAutoSize)->isEnabled());
    EXPECT_FALSE(button(id::kPrint)->isEnabled());
    EXPECT_EQ(dialog_->runningJobs(), 2u);
    gate_.open();
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled() && button(id::kPrint)->isEnabled(),
                             kJobTimeoutMs);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    // 150 characters of DejaVu Sans Mono (0.602 em each) in a 19 cm (538.6-point) column:
    // 5 points fit (451.5), 6 do not (541.8).
    const int found = text(id::kSizeField).toInt();
    EXPECT_EQ(found, 5);
    ASSERT_EQ(services_.questionButtons.size(), 1u);
    EXPECT_EQ(services_.questionButtons[0].first, "Set 5 points");
    EXPECT_EQ(state_->fontinfo.fxPointSize, found * 65536);
    // Printed at 8 points, where the wide line does not fit; AutoSize then chose 5.
    EXPECT_EQ(dialog_->statusText(),
              QString::fromStdString("Saved 1 page to " + path("wide.pdf") +
                                     ". 1 line was cut at the right edge (wrap lines is off)"
                                     "    AutoSize chose 5 points: hard to read; consider wrap "
                                     "lines or one page per sheet"));
}

TEST_F(JobThreads, AutoSizeReportsALineThatNeverFits) {
    const std::string file = writeFile("huge.txt", std::string(250, 'W') + "\n");
    chooseEverything(file);
    // Margins that leave a column a few millimetres wide.
    field(id::kTopMargin)->setText("1");
    field(id::kBottomMargin)->setText("1");
    field(id::kLeftMargin)->setText("9.5");
    field(id::kRightMargin)->setText("10");
    field(id::kSizeField)->setText("10");
    ASSERT_TRUE(press(id::kAutoSize));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled(), kJobTimeoutMs);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].kind, MessageKind::error);
    EXPECT_EQ(text(id::kSizeField), "10");  // the size shown is kept
}

TEST_F(JobThreads, ClosingWaitsForTheRunningJob) {
    const std::string file = writeFile("long.txt", numberedLines(3000));
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("10");
    // The job waits at the gate until closing has begun waiting for it.
    holdJobs();
    ASSERT_TRUE(press(id::kPrint));
    ASSERT_EQ(dialog_->runningJobs(), 1u);
    // Select Printer during the job does not disturb it.
    selectPrinterNamed("Save as PDF");
    EXPECT_EQ(dialog_->runningJobs(), 1u);
    QTimer::singleShot(200, dialog_.get(), [this] { gate_.open(); });
    dialog_->close();
    EXPECT_EQ(dialog_->result(), 0) << "closing waits for the job, from the event loop";
    EXPECT_EQ(dialog_->statusText(), "Waiting for the running jobs to finish...");
    ASSERT_TRUE(closeAndWait(kJobTimeoutMs));
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    // Every line reached the PDF: 74 lines a page (10 points on A4 with 1 cm margins).
    const std::string pdf = path("long.pdf");
    EXPECT_EQ(pdfPageCount(pdf), 41);
    const std::string first = commandOutput("pdftotext -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(first.find("line 74\n"), std::string::npos);
    EXPECT_EQ(first.find("line 75\n"), std::string::npos);
    const std::string last = commandOutput("pdftotext -f 41 -l 41 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(last.find("line 3000\n"), std::string::npos);
}

// The job prints what the dialog held when Print! was pressed, whatever is typed after.
TEST_F(JobThreads, EditsAfterPrintDoNotReachTheRunningJob) {
    const std::string file = writeFile("memo.txt", numberedLines(10));
    chooseEverything(file);
    field(id::kTitleField)->setText("c{TITLE AT PRINT}");
    field(id::kSizeField)->setText("10");
    holdJobs();
    ASSERT_TRUE(press(id::kPrint));
    ASSERT_EQ(dialog_->runningJobs(), 1u);
    field(id::kTitleField)->setText("c{TITLE TYPED LATER}");
    field(id::kSizeField)->setText("30");
    // AutoSize takes the new texts into the dialog's records while the print job waits.
    ASSERT_TRUE(press(id::kAutoSize));
    ASSERT_EQ(dialog_->runningJobs(), 2u);
    gate_.open();
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled() && button(id::kAutoSize)->isEnabled(),
                             kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const std::string page = commandOutput("pdftotext '" + path("memo.pdf") + "' - 2>/dev/null");
    EXPECT_NE(page.find("TITLE AT PRINT"), std::string::npos) << page;
    EXPECT_EQ(page.find("TITLE TYPED LATER"), std::string::npos) << page;
    // AutoSize took the new texts for the profile.
    open();
    EXPECT_EQ(text(id::kTitleField), "c{TITLE TYPED LATER}");
}

TEST_F(JobThreads, SizeFoundByAutoSizeWhileClosingIsSaved) {
    // 120 characters of DejaVu Sans Mono fit the 19 cm column at 7 points, not at 8: a
    // readable size, which AutoSize sets without asking.
    const std::string file = writeFile("wide.txt", std::string(120, 'W') + "\n");
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("30");
    // AutoSize waits at the gate until closing has begun waiting for it.
    holdJobs();
    ASSERT_TRUE(press(id::kAutoSize));
    ASSERT_EQ(dialog_->runningJobs(), 1u);
    QTimer::singleShot(200, dialog_.get(), [this] { gate_.open(); });
    ASSERT_TRUE(closeAndWait(kJobTimeoutMs));
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_EQ(text(id::kSizeField), "7");

    open();
    EXPECT_EQ(text(id::kSizeField), "7");
}

QPushButton* cancelButton(MainDialog& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("cancelJob"));
}

// Everything in the folder but the file printed and the profile.
std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "long.txt" && name != "QUILLET.INI")
            names.push_back(name);
    }
    return names;
}

// The Cancel button and Escape stop a printing job at the next page; the PDF it was
// writing is removed and the status line says where it stopped.
TEST_F(JobThreads, CancelDuringPrintingLeavesNoFile) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel button");
        const std::string file = writeFile("long.txt", numberedLines(20000));
        chooseEverything(file);
        field(id::kSizeField)->setText("10");
        state_->bigJobSheets = 0;  // no question before these 400 sheets
        // The job waits after its first printed page until the cancel is given, so a fast
        // machine cannot finish all 400 sheets first.
        auto pageGate = std::make_shared<JobGate>();
        dialog_->setPageGate([pageGate] { pageGate->wait(); });
        EXPECT_TRUE(cancelButton(*dialog_)->isHidden());
        ASSERT_TRUE(press(id::kPrint));
        ASSERT_EQ(dialog_->runningJobs(), 1u);
        EXPECT_FALSE(cancelButton(*dialog_)->isHidden());
        const bool printing = QTest::qWaitFor(
            [this] { return dialog_->statusText().startsWith("Printing page "); }, kJobTimeoutMs);
        if (escape) {
            QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        } else {
            cancelButton(*dialog_)->click();
        }
        pageGate->open();
        dialog_->setPageGate({});
        ASSERT_TRUE(printing) << dialog_->statusText().toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_TRUE(dialog_->statusText().startsWith("Cancelled after page "))
            << dialog_->statusText().toStdString();
        EXPECT_TRUE(cancelButton(*dialog_)->isHidden());
        EXPECT_EQ(leftovers(folder_.path().toStdString()), std::vector<std::string>{});
        EXPECT_EQ(dialog_->result(), 0);  // Escape did not close the dialog
    }
}

TEST_F(JobThreads, CancelledAutoSizeKeepsTheOldSize) {
    // Long enough that AutoSize is still measuring when Cancel is clicked.
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines +=
            "a line of some length that fits at twenty-four points " + std::to_string(i) + "\n";
    const std::string file = writeFile("long.txt", lines);
    chooseEverything(file);
    field(id::kSizeField)->setText("7");
    ASSERT_TRUE(press(id::kAutoSize));
    EXPECT_FALSE(cancelButton(*dialog_)->isHidden());
    cancelButton(*dialog_)->click();
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled(), kJobTimeoutMs);
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_EQ(text(id::kSizeField), "7");
    EXPECT_EQ(dialog_->statusText(), "AutoSize cancelled");
}

struct BigJobCase {
    const char* name;
    int32_t threshold;
    std::optional<bool> answer;  // nothing: no question expected
    bool printed;
};

TEST_F(JobThreads, BigJobIsAskedAboutAboveTheThresholdOnly) {
    // 400 lines at 10 points: about 6 pages, one sheet each.
    const BigJobCase cases[] = {
        {"below the threshold", 100, std::nullopt, true},
        {"threshold 0 never asks", 0, std::nullopt, true},
        {"above, answered Print", 2, true, true},
        {"above, answered Cancel", 2, false, false},
    };
    for (const BigJobCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("long.pdf"));
        services_.questions.clear();
        if (c.answer)
            services_.answers.push_back(*c.answer);
        const std::string file = writeFile("long.txt", numberedLines(400));
        chooseEverything(file);
        field(id::kSizeField)->setText("10");
        state_->bigJobSheets = c.threshold;
        ASSERT_TRUE(press(id::kPrint));
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_EQ(std::filesystem::exists(path("long.pdf")), c.printed);
        ASSERT_EQ(services_.questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const int pages = c.printed ? pdfPageCount(path("long.pdf")) : 0;
            EXPECT_TRUE(services_.questions[0].text.startsWith("This prints "));
            EXPECT_TRUE(services_.questions[0].text.endsWith(" sheets. Print?"));
            if (c.printed) {
                EXPECT_EQ(services_.questions[0].text,
                          QStringLiteral("This prints %1 sheets. Print?").arg(pages));
            }
        }
        if (!c.printed) {
            EXPECT_EQ(dialog_->statusText(), "Cancelled before the first page");
        }
    }
}

// The threshold is set in the More options window, kept in the profile and asked by.
TEST_F(JobThreads, BigJobThresholdFromMoreOptionsIsAskedAndSaved) {
    const std::string file = writeFile("long.txt", numberedLines(400));
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    dialog_->moreOptionsButton()->click();
    // The window is open and the click has returned: nothing waited for it.
    auto* more = dialog_->findChild<ListingOptionsDialog*>();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    ASSERT_NE(more->askBigJobs(), nullptr);
    more->bigJobSheets()->setValue(3);
    more->apply();
    EXPECT_EQ(state_->bigJobSheets, 3);

    services_.answers.push_back(false);
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_EQ(services_.questions.size(), 1u);
    EXPECT_TRUE(services_.questions[0].text.startsWith("This prints "));
    EXPECT_FALSE(std::filesystem::exists(path("long.pdf")));

    open();
    EXPECT_EQ(state_->bigJobSheets, 3);
}

TEST_F(JobThreads, ClosingDuringAJobAsksAndMayCancelIt) {
    const std::string file = writeFile("long.txt", numberedLines(100000));
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    state_->bigJobSheets = 0;  // no question before these 2,000 sheets
    // The job waits after its first printed page until the question is answered, so a fast
    // machine cannot finish all sheets before the close, and the question is asked while
    // it runs.
    auto pageGate = std::make_shared<JobGate>();
    dialog_->setPageGate([pageGate] { pageGate->wait(); });
    services_.deferAnswers = true;
    services_.answers.push_back(true);  // Cancel and close
    click(id::kPrint);
    const bool printing = QTest::qWaitFor(
        [this] { return dialog_->statusText().startsWith("Printing page "); }, kJobTimeoutMs);
    dialog_->close();
    const bool asked = QTest::qWaitFor([this] { return !services_.pending.empty(); }, 5000);
    const std::size_t runningWhenAsked = dialog_->runningJobs();
    services_.answerNext();
    pageGate->open();
    dialog_->setPageGate({});
    ASSERT_TRUE(printing) << dialog_->statusText().toStdString();
    ASSERT_TRUE(asked);
    EXPECT_EQ(runningWhenAsked, 1u);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return dialog_->result() == QDialog::Accepted; }, kJobTimeoutMs));
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    ASSERT_EQ(services_.questions.size(), 1u);
    EXPECT_EQ(services_.questions[0].text,
              "A job is still printing. Cancel it and close, or let it finish and close then?");
    // Each button says what it does: the second one closes too, once the job is done.
    EXPECT_EQ(services_.questionButtons[0],
              std::make_pair(QString("Cancel and close"), QString("Wait, then close")));
    EXPECT_EQ(leftovers(folder_.path().toStdString()), std::vector<std::string>{});
}

TEST_F(JobThreads, FileGivenAtStartPrintsWithTheRestoredSettingsAndIsNotKept) {
    // A first run prints another file; the profile keeps its font, destination and title.
    chooseEverything(writeFile("first.txt", "first run\n"));
    field(id::kTitleField)->setText("c{OPENED %f}");
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    open();

    const std::string file = writeFile("opened.txt", "first line\nsecond line\n");
    dialog_->openFile(QString::fromStdString(file));
    EXPECT_EQ(text(id::kFileField), QString::fromStdString(file));
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF");
    EXPECT_EQ(text(id::kFamilyField), "DejaVu Sans Mono Book");
    // Print! needs no File button first: the file given counts as chosen. Pressed while
    // the restored printer is still being asked, it runs once the printer has answered.
    ASSERT_TRUE(press(id::kPrint));
    // Its file check then runs on a thread of its own: the job starts when the check answers.
    QTRY_VERIFY_WITH_TIMEOUT(
        !dialog_->printerPending() && !dialog_->checkingJob() && button(id::kPrint)->isEnabled(),
        kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const std::string page = commandOutput("pdftotext '" + path("opened.pdf") + "' - 2>/dev/null");
    EXPECT_NE(page.find("OPENED opened.txt"), std::string::npos) << page;
    EXPECT_NE(page.find("second line"), std::string::npos) << page;

    open();
    EXPECT_EQ(text(id::kFileField), "");
    EXPECT_EQ(state_->options.fileChosen, 0);
    EXPECT_EQ(text(id::kTitleField), "c{OPENED %f}");
}

TEST_F(JobThreads, PasswordIsAskedOnTheGuiThreadForAJobThread) {
    QtPasswordPrompt prompt(services_, dialog_.get());
    services_.logins.push_back(LoginAnswer{QStringLiteral(" ann "), QStringLiteral("s3cret")});
    std::optional<Login> answer;
    std::thread asker([&] { answer = prompt.ask("Password for printer:", "root", 1); });
    QTRY_COMPARE_WITH_TIMEOUT(services_.loginsAsked.size(), std::size_t{1}, kJobTimeoutMs);
    asker.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->user, "ann");  // typed with spaces around it
    EXPECT_EQ(answer->password, "s3cret");
    EXPECT_EQ(services_.loginsAsked[0].first, QStringLiteral("Password for printer:"));
    EXPECT_EQ(services_.loginsAsked[0].second, QStringLiteral("root"));

    // Once the window goes away, a waiting question is declined rather than left hanging.
    prompt.cancelPending();
    std::thread late([&] { answer = prompt.ask("again", "root", 1); });
    late.join();
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(services_.loginsAsked.size(), 1u);
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

using MarginQuestion = DialogFixture;

TEST_F(MarginQuestion, PrintAsksBeforeMarginsOutsideThePrintableArea) {
    // The PDF destination's minimum margins are 0.50 cm.
    struct Case {
        const char* left;
        std::optional<bool> answer;  // nothing: no question expected
        QString question;
    };
    const Case cases[] = {
        {"-1", false,
         "The left margin (\u22121.00 cm) is outside the printable area (0.50 cm). Print "
         "anyway?"},
        {"0.1", true,
         "The left margin (0.10 cm) is outside the printable area (0.50 cm). Print anyway?"},
        {"0.50 cm", std::nullopt, ""},
    };
    const std::string file = writeFile("margins.txt", "a line\n");
    chooseEverything(file);
    for (const Case& c : cases) {
        services_.questions.clear();
        std::filesystem::remove(path("margins.pdf"));
        field(id::kLeftMargin)->setText(c.left);
        if (c.answer)
            services_.answers.push_back(*c.answer);
        ASSERT_TRUE(press(id::kPrint));
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        EXPECT_TRUE(services_.messages.empty()) << c.left;
        if (!c.answer) {
            EXPECT_TRUE(services_.questions.empty()) << c.left;
        } else {
            ASSERT_EQ(services_.questions.size(), 1u) << c.left;
            EXPECT_EQ(services_.questions[0].text, c.question);
        }
        const bool printed = !c.answer || *c.answer;
        EXPECT_EQ(std::filesystem::exists(path("margins.pdf")), printed) << c.left;
        EXPECT_EQ(text(id::kLeftMargin), c.left);  // asking changes no field
    }
}

}  // namespace
}  // namespace quillet
