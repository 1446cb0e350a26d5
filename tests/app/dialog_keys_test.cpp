// The keys a user of any print dialog expects: Return prints from an entry field, Escape
// closes the small windows.
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/listing_options_dialog.h"
#include "app/qt_dialog_services.h"
#include "app/syntax_dialog.h"
#include "dialog_fixture.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

using DialogKeys = DialogFixture;

TEST_F(DialogKeys, ReturnInAnEntryFieldPrints) {
    const std::string file = writeFile("three.txt", "one\ntwo\nthree\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    EXPECT_TRUE(static_cast<QPushButton*>(button(id::kPrint))->isDefault());

    for (int entry : {id::kTitleField, id::kSizeField, id::kLeftMargin}) {
        SCOPED_TRACE(entry);
        std::filesystem::remove(path("three.pdf"));
        field(entry)->setFocus();
        QTest::keyClick(field(entry), Qt::Key_Return);
        ASSERT_TRUE(checked());
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
        EXPECT_TRUE(std::filesystem::exists(path("three.pdf")));
        EXPECT_TRUE(dialog_->statusText().startsWith("Saved 1 page"))
            << dialog_->statusText().toStdString();
    }

    // A focused button takes Return itself: Info.field syntax shows its window, nothing prints.
    std::filesystem::remove(path("three.pdf"));
    button(id::kSyntaxHelp)->setFocus();
    QTest::keyClick(button(id::kSyntaxHelp), Qt::Key_Return);
    EXPECT_EQ(services_.syntaxShown, 1);
    EXPECT_FALSE(dialog_->checkingJob());
    EXPECT_EQ(dialog_->runningJobs(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path("three.pdf")));
}

// Escape on each small window closes it (and a question counts it as No).
TEST_F(DialogKeys, EscapeClosesTheSmallWindows) {
    QtDialogServices services;
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));

    services.showSyntaxHelp(dialog_.get());
    auto* syntax = dialog_->findChild<SyntaxDialog*>();
    ASSERT_NE(syntax, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(syntax));
    QTest::keyClick(syntax, Qt::Key_Escape);
    QTRY_VERIFY(dialog_->findChild<SyntaxDialog*>() == nullptr);

    dialog_->moreOptionsButton()->click();
    auto* more = dialog_->findChild<ListingOptionsDialog*>();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(more));
    QTest::keyClick(more, Qt::Key_Escape);
    QTRY_VERIFY(dialog_->findChild<ListingOptionsDialog*>() == nullptr ||
                !dialog_->findChild<ListingOptionsDialog*>()->isVisible());

    std::optional<bool> answer;
    services.askQuestion(dialog_.get(), "Question", "Go on?", "Yes", "No",
                         [&answer](bool yes) { answer = yes; });
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(answer.has_value());
    EXPECT_FALSE(*answer);

    // The main dialog stays open: Escape there only stops jobs.
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog_->isVisible());
}

}  // namespace
}  // namespace quillet
