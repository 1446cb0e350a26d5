// The dialog thread never waits: dialogs answer later through their callbacks, and a file
// dialog never opens on a folder that may hang it.
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/listing_options_dialog.h"
#include "app/qt_dialog_services.h"
#include "dialog_fixture.h"
#include "profile/file_history.h"
#include "profile/ini_profile_store.h"
#include "support/scoped_env.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

class GuiThread : public DialogFixture {
protected:
    // The home folder is one of the test's own.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        DialogFixture::SetUp();
    }
    QString home() const { return QDir(home_.path()).absolutePath(); }

    QTemporaryDir home_;
    testing::ScopedEnv homeSetting_{"HOME", home_.path().toStdString()};
};

// As a user met it: /proc/version chosen and printed, the program closed and started again.
TEST_F(GuiThread, FileDialogNeverOpensOnASystemFolder) {
    services_.files.push_back(QStringLiteral("/proc/version"));
    click(id::kFileChoose);
    ASSERT_TRUE(closeAndWait());
    open();
    click(id::kFileChoose);
    EXPECT_EQ(services_.fileFolders.back(), QString()) << "nothing remembered";

    // A profile that holds one (an older build's, or edited by hand), and a folder since
    // removed: the home folder instead.
    const std::string gone = path("gone");
    std::filesystem::create_directory(gone);
    for (const std::string& folder : {std::string("/proc"), std::string("/sys/kernel"), gone}) {
        SCOPED_TRACE(folder);
        closeDialog();
        {
            IniProfileStore store;
            ASSERT_TRUE(store.open(profilePath()).ok());
            ASSERT_TRUE(store.writeText(kProfileApp, profile_key::lastFolder, folder));
            ASSERT_TRUE(store.close().ok());
        }
        std::filesystem::remove(gone);
        open();
        click(id::kFileChoose);
        EXPECT_EQ(services_.fileFolders.back(), home());
    }
    ASSERT_TRUE(closeAndWait());
    EXPECT_EQ(loadFileHistory(profilePath()).lastFolder, gone) << "only system folders go";
}

// The program's own file dialog: given a system folder (or none while the current folder is
// one), it opens on the home folder, and answers when the user is done.
TEST_F(GuiThread, QtFileDialogStartsInAUsableFolder) {
    QtDialogServices services;
    const QString kept = QString::fromStdString(path(""));
    const QString before = QDir::currentPath();
    struct Case {
        QString folder;
        QString current;  // the current folder meanwhile
        QString opened;
    };
    const Case cases[] = {
        {QStringLiteral("/proc"), before, home()},
        {QStringLiteral("/dev/shm"), before, home()},
        {QString(), QStringLiteral("/proc"), home()},
        {kept, before, QDir(kept).absolutePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " in " + c.current.toStdString());
        ASSERT_TRUE(QDir::setCurrent(c.current));
        std::optional<std::optional<QString>> answer;
        services.chooseFile(dialog_.get(), c.folder,
                            [&answer](std::optional<QString> path) { answer = path; });
        QDir::setCurrent(before);
        auto* fileDialog = dialog_->findChild<QFileDialog*>();
        ASSERT_NE(fileDialog, nullptr);
        EXPECT_TRUE(fileDialog->isVisible());
        EXPECT_FALSE(answer) << "no answer before the user gives one";
        EXPECT_EQ(QDir(fileDialog->directory()).absolutePath(), c.opened);
        fileDialog->reject();
        QTRY_VERIFY(dialog_->findChild<QFileDialog*>() == nullptr);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, std::nullopt);
    }
}

// The program's own question: open when askQuestion returns, answered when a button is
// pressed, with the second button the default.
TEST_F(GuiThread, QtQuestionAnswersAfterTheCallHasReturned) {
    QtDialogServices services;
    struct Case {
        const char* pressed;  // nothing: Escape
        bool answer;
    };
    for (const Case& c : {Case{"Print", true}, Case{"Cancel", false}, Case{nullptr, false}}) {
        std::optional<bool> answer;
        services.askQuestion(dialog_.get(), "Print!", "This prints 12 sheets.", "Print", "Cancel",
                             [&answer](bool yes) { answer = yes; });
        auto* box = dialog_->findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->windowTitle(), "Print!");
        EXPECT_EQ(box->text(), "This prints 12 sheets.");
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), "Cancel");
        EXPECT_FALSE(answer);
        if (c.pressed == nullptr) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == c.pressed)
                    button->click();
            }
        }
        ASSERT_TRUE(answer) << (c.pressed ? c.pressed : "Escape");
        EXPECT_EQ(*answer, c.answer);
        QTRY_VERIFY(dialog_->findChild<QMessageBox*>() == nullptr);
    }
}

std::string binaryBytes() {
    return std::string("\x7f" "ELF\n") + std::string(3, '\0') + "more\n";
}

// Print! on a binary file asks, and the click has returned before the answer comes: no
// event loop of its own ran inside it.
TEST_F(GuiThread, PrintGoesOnOnlyWhenTheQuestionIsAnswered) {
    chooseEverything(writeFile("program.bin", binaryBytes()));
    field(id::kSizeField)->setText("10");
    services_.deferAnswers = true;
    for (bool yes : {false, true}) {
        services_.answers.push_back(yes);
        ASSERT_TRUE(press(id::kPrint));
        ASSERT_EQ(services_.pending.size(), 1u);
        EXPECT_EQ(dialog_->runningJobs(), 0u);
        EXPECT_TRUE(button(id::kPrint)->isEnabled());
        ASSERT_TRUE(services_.answerNext());
        EXPECT_EQ(dialog_->runningJobs(), yes ? 1u : 0u);
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    }
    EXPECT_TRUE(std::filesystem::exists(path("program.pdf")));
    EXPECT_TRUE(services_.messages.empty());
}

// Closing during a job asks, and the window stays until the answer and the job have come.
TEST_F(GuiThread, ClosingDuringAJobWaitsForTheAnswerFromTheEventLoop) {
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    chooseEverything(writeFile("long.txt", lines));
    field(id::kSizeField)->setText("10");
    state_->bigJobSheets = 0;
    ASSERT_TRUE(press(id::kPrint));
    ASSERT_EQ(dialog_->runningJobs(), 1u);
    services_.deferAnswers = true;
    services_.answers.push_back(true);  // Cancel and close
    dialog_->close();
    ASSERT_EQ(services_.pending.size(), 1u);
    EXPECT_EQ(dialog_->result(), 0) << "still open";
    ASSERT_TRUE(services_.answerNext());
    ASSERT_TRUE(closeAndWait(kJobTimeoutMs));
    EXPECT_EQ(dialog_->runningJobs(), 0u);
}

// The queues, the chosen printer's form and the job options come from the print server on
// threads of their own: the button that asked is disabled meanwhile, the dialog opens when
// the answer comes, and Print! pressed before the printer has answered runs when it has.
TEST_F(GuiThread, PrintServerAnswersArriveFromTheEventLoop) {
    services_.files.push_back(QString::fromStdString(writeFile("memo.txt", "memo\n")));
    click(id::kFileChoose);
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    services_.deferAnswers = true;
    services_.printerChoice = [](const QStringList& names) -> std::optional<int> {
        return static_cast<int>(names.indexOf("Save as PDF"));
    };
    click(id::kSelectPrinter);
    EXPECT_TRUE(services_.printerLists.empty()) << "listed on another thread";
    EXPECT_FALSE(button(id::kSelectPrinter)->isEnabled());
    EXPECT_TRUE(dialog_->statusText().contains("Listing the printers"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !services_.pending.empty(); }, kJobTimeoutMs));
    ASSERT_EQ(services_.printerLists.size(), 1u);
    EXPECT_TRUE(button(id::kSelectPrinter)->isEnabled());
    EXPECT_FALSE(dialog_->statusText().contains("Listing the printers"));

    ASSERT_TRUE(services_.answerNext());  // Save as PDF confirmed
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF");
    EXPECT_TRUE(dialog_->printerPending()) << "its form is asked on another thread";
    ASSERT_TRUE(press(id::kPrint));
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    EXPECT_TRUE(dialog_->statusText().contains("Waiting for the printer to answer"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(text(id::kLeftMargin), "0.50 cm");
    EXPECT_FALSE(dialog_->statusText().contains("Waiting for the printer"));
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(path("memo.pdf")), kJobTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);

    std::optional<std::size_t> options;
    services_.jobOptionsEdit = [&options](JobOptionModel& model) {
        options = model.options.size();
        return false;
    };
    click(id::kJobProperties);
    EXPECT_TRUE(services_.pending.empty()) << "read on another thread";
    EXPECT_FALSE(button(id::kJobProperties)->isEnabled());
    ASSERT_TRUE(settle());
    ASSERT_TRUE(services_.answerNext());
    ASSERT_TRUE(options);
    EXPECT_GT(*options, 0u);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
}

// Settings that could not be saved are said before the window goes, not after it.
TEST_F(GuiThread, ClosingEndsOnlyOnceTheSaveErrorIsDismissed) {
    AppState state;
    MainDialog dialog(state, services_, path("missing-folder/QUILLET.INI"));
    services_.deferAnswers = true;
    dialog.close();
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].title, "Error - Settings not saved");
    EXPECT_EQ(dialog.result(), 0) << "still open while the message is";
    ASSERT_TRUE(services_.answerNext());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A refused value in More options is said in a warning over the window, which stays open;
// apply() has returned while the warning is still up.
TEST_F(GuiThread, MoreOptionsRefusalWarnsWithoutWaiting) {
    dialog_->moreOptionsButton()->click();
    auto* more = dialog_->findChild<ListingOptionsDialog*>();
    ASSERT_NE(more, nullptr);
    more->pages()->setText("5-3");
    more->apply();
    auto* warning = more->findChild<QMessageBox*>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->icon(), QMessageBox::Warning);
    EXPECT_EQ(warning->windowTitle(), more->windowTitle());
    EXPECT_EQ(warning->text(), "Pages: \"5-3\" runs backwards.");
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(state_->listing.pages, "");
    warning->accept();
    more->pages()->setText("3-5");
    more->apply();
    EXPECT_EQ(state_->listing.pages, "3-5");
    QTRY_VERIFY(dialog_->findChild<ListingOptionsDialog*>() == nullptr);
}

}  // namespace
}  // namespace quillet
