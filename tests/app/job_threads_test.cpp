// Print! and AutoSize on their own threads, into the PDF destination.
#include <QTest>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/qt_password_prompt.h"
#include "dialog_fixture.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

std::string runTool(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
    }
    return output;
}

int pdfPageCount(const std::string& pdf) {
    const std::string info = runTool("pdfinfo '" + pdf + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

using JobThreads = DialogFixture;

TEST_F(JobThreads, PrintRunsIntoThePdfDestinationWithTheRightPagesAndTitle) {
    const std::string file = writeFile("report.txt", numberedLines(200));
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kTitleField)->setText("C{Quarterly %f}");
    field(id::kSizeField)->setText("12.7");

    click(id::kPrint);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_EQ(state_->fontinfo.fxPointSize, 786432);
    EXPECT_EQ(text(id::kSizeField), "12");
    EXPECT_FALSE(button(id::kPrint)->isEnabled());
    EXPECT_TRUE(button(id::kAutoSize)->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const std::string pdf = path("report.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(dialog_->statusText(), QString::fromStdString("Saved to " + pdf));
    // 200 lines at 12 points on A4 with 1 cm margins need more than two pages.
    const int pages = pdfPageCount(pdf);
    EXPECT_GE(pages, 3);
    const std::string firstPage = runTool("pdftotext -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(firstPage.find("Quarterly report.txt"), std::string::npos) << firstPage;
    EXPECT_NE(firstPage.find("line 1"), std::string::npos);
    const std::string lastPage = runTool("pdftotext -f " + std::to_string(pages) + " -l " +
                                         std::to_string(pages) + " '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(lastPage.find("line 200"), std::string::npos);
}

TEST_F(JobThreads, AutoSizeAndPrintRunTogetherAndGiveTheirButtonsBack) {
    const std::string file = writeFile("wide.txt", std::string(150, 'W') + "\nshort\n");
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("8");

    click(id::kAutoSize);
    click(id::kPrint);
    EXPECT_FALSE(button(id::kAutoSize)->isEnabled());
    EXPECT_FALSE(button(id::kPrint)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled() && button(id::kPrint)->isEnabled(),
                             kJobTimeoutMs);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    // 150 wide capitals do not fit a 19 cm column at 24 points, but do at some size.
    const int found = text(id::kSizeField).toInt();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 24);
    EXPECT_EQ(state_->fontinfo.fxPointSize, found * 65536);
    EXPECT_TRUE(dialog_->statusText().isEmpty() || dialog_->statusText().startsWith("Saved"));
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
    click(id::kAutoSize);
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
    click(id::kPrint);
    ASSERT_EQ(dialog_->runningJobs(), 1u);
    // Select Printer during the job does not disturb it.
    selectPrinterNamed("Save as PDF");
    dialog_->close();
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    const int pages = pdfPageCount(path("long.pdf"));
    EXPECT_GT(pages, 30);
}

TEST_F(JobThreads, SizeFoundByAutoSizeWhileClosingIsSaved) {
    const std::string file = writeFile("wide.txt", std::string(150, 'W') + "\n");
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("30");
    click(id::kAutoSize);
    dialog_->close();
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const QString found = text(id::kSizeField);
    EXPECT_LT(found.toInt(), 24);

    open();
    EXPECT_EQ(text(id::kSizeField), found);
}

TEST_F(JobThreads, PasswordIsAskedOnTheGuiThreadForAJobThread) {
    QtPasswordPrompt prompt(services_, dialog_.get());
    services_.passwords.push_back(QStringLiteral("s3cret"));
    std::optional<std::string> answer;
    std::thread asker([&] { answer = prompt.ask("Password for printer:"); });
    QTRY_COMPARE_WITH_TIMEOUT(services_.passwordsAsked, 1, kJobTimeoutMs);
    asker.join();
    EXPECT_EQ(answer, "s3cret");

    // Once the window goes away, a waiting question is declined rather than left hanging.
    prompt.cancelPending();
    std::thread late([&] { answer = prompt.ask("again"); });
    late.join();
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(services_.passwordsAsked, 1);
}

}  // namespace
}  // namespace quillet
