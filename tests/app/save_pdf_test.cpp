// Save as PDF from a folder the user cannot write: a Save dialog instead of a dead end, and
// the written file's path with a way to open it.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dialog_fixture.h"
#include "support/command_output.h"
#include "support/scoped_env.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

class SavePdf : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        std::filesystem::create_directories(path("home/Documents"));
        std::filesystem::create_directories(path("locked"));
        source_ = writeFile("locked/stdio.h", "#include <stddef.h>\nint puts(const char*);\n");
        ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
    }
    void TearDown() override {
        ::chmod(path("locked").c_str(), 0755);
        DialogFixture::TearDown();
    }

    bool printAndWait() {
        if (!press(id::kPrint))
            return false;
        return QTest::qWaitFor([this] { return button(id::kPrint)->isEnabled(); }, kJobTimeoutMs);
    }

    std::string source_;
};

TEST_F(SavePdf, AnUnwritableFolderOpensASaveDialogAndTheStatusLeadsToTheFile) {
    // Root writes in any folder, so the locked one would not stop it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "needs a user without root's rights (scripts/test.sh runs it as one)";
    testing::ScopedEnv home("HOME", path("home"));
    testing::ScopedEnv userDirs("XDG_CONFIG_HOME", path("home/.config"));
    chooseEverything(source_);
    field(id::kSizeField)->setText("10");

    // Cancelled: nothing is written, and the status says why and what to do.
    services_.pdfFiles.push_back(std::nullopt);
    ASSERT_TRUE(printAndWait());
    ASSERT_EQ(services_.pdfSuggestions.size(), 1u);
    EXPECT_EQ(services_.pdfSuggestions[0].toStdString(), path("home/Documents/stdio.pdf"));
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    // The system's reason, in the language the tests run in.
    EXPECT_EQ(dialog_->statusText().toStdString(),
              "Not saved: cannot write in the output folder " + path("locked") + ": " +
                  std::strerror(EACCES) +
                  ". Print! again to choose another folder, or set one in Job Properties.");
    EXPECT_FALSE(dialog_->outputButton()->isVisible());

    // Chosen: the PDF is written there, the status names it whole, and the button beside the
    // status opens it or its folder.
    std::filesystem::create_directories(path("elsewhere"));
    const std::string chosen = path("elsewhere/my listing.pdf");
    services_.pdfFiles.push_back(QString::fromStdString(chosen));
    dialog_->show();
    ASSERT_TRUE(printAndWait());
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    ASSERT_TRUE(std::filesystem::exists(chosen));
    EXPECT_EQ(testing::pdfPageCount(chosen), 1);
    EXPECT_EQ(dialog_->statusText().toStdString(), "Saved 1 page to " + chosen);
    QAbstractButton* output = dialog_->outputButton();
    EXPECT_TRUE(output->isVisible());
    QMenu* menu = static_cast<QPushButton*>(output)->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Open the PDF");
    EXPECT_EQ(actions[0]->data().toUrl(), QUrl::fromLocalFile(QString::fromStdString(chosen)));
    EXPECT_EQ(actions[1]->text(), "Show its folder");
    EXPECT_EQ(actions[1]->data().toUrl(),
              QUrl::fromLocalFile(QString::fromStdString(path("elsewhere"))));

    // The next Save dialog opens where the user saved last.
    services_.pdfFiles.push_back(std::nullopt);
    ASSERT_TRUE(printAndWait());
    ASSERT_EQ(services_.pdfSuggestions.size(), 3u);
    EXPECT_EQ(services_.pdfSuggestions[2].toStdString(), path("elsewhere/stdio.pdf"));
}

// A writable folder asks nothing: the PDF goes beside the file, as before.
TEST_F(SavePdf, AWritableFolderSavesBesideTheFileWithoutAsking) {
    const std::string file = writeFile("notes.txt", "a note\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    ASSERT_TRUE(printAndWait());
    EXPECT_TRUE(services_.pdfSuggestions.empty());
    EXPECT_TRUE(std::filesystem::exists(path("notes.pdf")));
}

}  // namespace
}  // namespace quillet
