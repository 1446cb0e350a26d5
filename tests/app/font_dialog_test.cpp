// The program's own font dialog, driven as a user types into it: where it opens, which style
// a chosen family comes with, and a family name that is not installed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/control_table.h"
#include "app/font_styles.h"
#include "app/main_dialog.h"
#include "app/qt_dialog_services.h"
#include "fonts/font_library.h"
#include "records/app_state.h"

namespace quillet {
namespace {

// Each test gets a fresh MainDialog with its own AppState and an INI path in a new temporary
// folder. The main dialog opens a real QFontDialog as its child, the tests send key events to that
// child's lists, and the result is read back from the main dialog's family field and from state_.
class FontDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        dialog_ = std::make_unique<MainDialog>(
            state_, services_, folder_.filePath(QStringLiteral("QUILLET.INI")).toStdString());
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its font dialog open; it is rejected here
        // before the main dialog under it closes.
        if (QFontDialog* open = fontDialog())
            open->reject();
        dialog_->close();
    }

    QFontDialog* openFontDialog() {
        dialog_->command(id::kFontChoose);
        // The lookup follows the command at once, with no wait, so the command itself must create
        // the dialog. If it does not, the caller gets null and has to check for it.
        QFontDialog* dialog = fontDialog();
        if (dialog != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }
    // Null once the font dialog has been destroyed, which is how the tests tell that it has
    // closed.
    QFontDialog* fontDialog() const { return dialog_->findChild<QFontDialog*>(); }
    // The family list and the style list, behind their read-only entry fields.
    static QAbstractItemView* list(QFontDialog& dialog, int which) {
        // QFontDialog hands the focus of each entry field to the list below it, so the field leads
        // to the list: 0 is the family, 1 the style. The index must exist, and a proxy that is no
        // item view gives null.
        return qobject_cast<QAbstractItemView*>(
            dialog.findChildren<QLineEdit*>().at(which)->focusProxy());
    }
    QString fontField() const {
        return static_cast<QLineEdit*>(dialog_->control(id::kFamilyField))->text();
    }

    QTemporaryDir folder_;
    QtDialogServices services_;
    AppState state_;
    // Declared last and so destroyed first, while the state and services it was built with still
    // exist.
    std::unique_ptr<MainDialog> dialog_;
};

TEST_F(FontDialog, OpensOnCourierAsTheJobsMatchItAtFirstStart) {
    FontLibrary fonts;
    // The expected family comes from the program's own matching of "Courier" rather than a fixed
    // name, since the substitute depends on the fonts installed.
    const FaceSlot* courier = fonts.font(makeOutlineFattrs("Courier")).primaryFace();
    ASSERT_NE(courier, nullptr);
    QFontDialog* dialog = openFontDialog();
    ASSERT_NE(dialog, nullptr);
    // The list names a family two foundries share with the foundry: "Nimbus Mono PS [urw]".
    EXPECT_EQ(plainFamilyName(dialog->currentFont().family()).toStdString(), courier->family);
    EXPECT_FALSE(dialog->currentFont().italic());
    EXPECT_FALSE(dialog->currentFont().bold());
}

TEST_F(FontDialog, AFamilyComesWithItsRegularStyleUnlessAnotherIsPicked) {
    // DejaVu Sans Mono lists Oblique first, which Qt's dialog would take.
    ASSERT_EQ(QFontDatabase::styles("DejaVu Sans Mono").value(0), "Oblique");
    struct Case {
        const char* style;  // picked after the family; nothing: left as it came
        const char* shown;
        bool italic;
    };
    const Case cases[] = {
        {nullptr, "DejaVu Sans Mono Book", false},
        {"Oblique", "DejaVu Sans Mono Oblique", true},
    };
    // Both cases run on the same main dialog, so the second font dialog opens after the first
    // choice has been stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QFontDialog* dialog = openFontDialog();
        ASSERT_NE(dialog, nullptr);
        QAbstractItemView* families = list(*dialog, 0);
        ASSERT_NE(families, nullptr);
        families->setFocus();
        // The list joins keys typed in quick succession into one search text, so the whole name
        // selects the row.
        QTest::keyClicks(families, "DejaVu Sans Mono");
        EXPECT_EQ(dialog->currentFont().family(), "DejaVu Sans Mono");
        EXPECT_EQ(QFontDatabase::styleString(dialog->currentFont()), "Book");
        if (c.style != nullptr) {
            QAbstractItemView* styles = list(*dialog, 1);
            // Asks for one exact hit from the first row on; a missing style gives an empty list,
            // which the ASSERT catches before front() is used.
            const QModelIndexList found =
                styles->model()->match(styles->model()->index(0, 0), Qt::DisplayRole,
                                       QString(c.style), 1, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            styles->setCurrentIndex(found.front());
        }
        QTest::keyClick(families, Qt::Key_Return);
        // The dialog may be deleted only when the event loop runs, so this retries instead of
        // checking once.
        QTRY_VERIFY(fontDialog() == nullptr);
        EXPECT_EQ(fontField(), c.shown);
        EXPECT_EQ((state_.fontinfo.fAttrs.fsSelection & FATTR_SEL_ITALIC) != 0, c.italic);
        EXPECT_EQ(state_.familyName, "DejaVu Sans Mono");
    }
}

TEST_F(FontDialog, AnUnknownFamilyIsRefusedWithAMessage) {
    QFontDialog* dialog = openFontDialog();
    ASSERT_NE(dialog, nullptr);
    QAbstractItemView* families = list(*dialog, 0);
    families->setFocus();
    QTest::keyClicks(families, "Nonexistent Sans");
    QTest::keyClick(families, Qt::Key_Return);
    // Looked up right after the key press, so the message must open without blocking; a modal
    // exec() would hold keyClick until someone answered.
    auto* refused = dialog->findChild<QMessageBox*>(QStringLiteral("unknownFamily"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(),
              "No installed font family is called \u201CNonexistent Sans\u201D. Pick one from "
              "the list.");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for another choice";
    refused->accept();
    EXPECT_EQ(fontField(), "") << "nothing was taken";

    // A family typed whole is taken as before, Shift pressed for its capitals as a
    // keyboard sends it.
    families->setFocus();
    // Past the input interval the list starts a new search; without the pause the next name would
    // be appended to "Nonexistent Sans".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // D, V and S are sent with Shift held down, the other letters and the space without it.
    for (const QChar c : QStringLiteral("DejaVu Serif")) {
        if (c.isUpper())
            QTest::keyPress(families, Qt::Key_Shift);
        QTest::keyClicks(families, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        if (c.isUpper())
            QTest::keyRelease(families, Qt::Key_Shift, Qt::ShiftModifier);
    }
    QTest::keyClick(families, Qt::Key_Return);
    QTRY_VERIFY(fontDialog() == nullptr);
    EXPECT_EQ(fontField(), "DejaVu Serif Book");
}

}  // namespace
}  // namespace quillet
