/*
 * Drives the Select Printer dialog through its widgets and checks which row it reports once
 * closed. Widgets are reached by number through control(): 201 is the list, 202 the button that
 * confirms and 203 the one that cancels. Each scenario builds a dialog, optionally marks a row,
 * sends a click or key, then reads chosenIndex(), which is empty when nothing was taken. The
 * outcome hangs on the list's selection and not on its current row, and the last test sets the two
 * apart.
 */
#include "app/select_printer_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace quillet {
namespace {

const QStringList kNames = {"Save as PDF", "laser", "office"};

// Works from the list's laid-out geometry, so call it once the dialog is shown. With a list whose
// right() is 209 and bottom() is 150, the point is (207, 152).
QPoint backgroundPoint(SelectPrinterDialog& dialog) {
    // Between the list and the buttons: part of the dialog itself.
    const QRect list = dialog.control(201)->geometry();
    return QPoint(list.right() - 2, list.bottom() + 2);
}

TEST(SelectPrinterDialog, OkIsTheDefaultButton) {
    SelectPrinterDialog dialog(kNames, nullptr);
    // QDialog clicks its default button when Return reaches it, so this also bears on the Return
    // cases below.
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.control(202))->isDefault());
    EXPECT_FALSE(static_cast<QPushButton*>(dialog.control(203))->isDefault());
}

TEST(SelectPrinterDialog, ListsTheNamesUnsortedWithNothingSelected) {
    // Neither ascending nor descending, so sorting either way would move "b" out of row 0.
    SelectPrinterDialog dialog({"b", "a", "c"}, nullptr);
    auto* list = static_cast<QListWidget*>(dialog.control(201));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "b");
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(dialog.windowTitle(), "Select Printer");
}

TEST(SelectPrinterDialog, ConfirmsOnlyASelectedEntry) {
    enum class Action {
        ok,
        cancel,
        backgroundDoubleClick,
        entryDoubleClick,
        returnOnList,
        returnOnOk,
        returnOnCancel,
        escape
    };
    struct Case {
        int select;  // -1: nothing selected
        Action action;
        std::optional<int> chosen;
    };
    // Confirming with no row selected still closes the dialog, but yields no index; cancelling
    // drops a selection already made.
    const Case cases[] = {
        {1, Action::ok, 1},
        {-1, Action::ok, std::nullopt},
        {2, Action::cancel, std::nullopt},
        {2, Action::backgroundDoubleClick, 2},
        {-1, Action::backgroundDoubleClick, std::nullopt},
        {0, Action::entryDoubleClick, 0},
        {1, Action::returnOnList, 1},
        {-1, Action::returnOnList, std::nullopt},
        {2, Action::returnOnOk, 2},
        {2, Action::returnOnCancel, std::nullopt},
        {2, Action::escape, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no selection or result carries over from the one before.
        SelectPrinterDialog dialog(kNames, nullptr);
        dialog.show();
        auto* list = static_cast<QListWidget*>(dialog.control(201));
        // setCurrentRow also selects the row; skipping it for -1 leaves the selection empty.
        if (c.select >= 0)
            list->setCurrentRow(c.select);
        switch (c.action) {
            case Action::ok:
                static_cast<QPushButton*>(dialog.control(202))->click();
                break;
            case Action::cancel:
                static_cast<QPushButton*>(dialog.control(203))->click();
                break;
            case Action::backgroundDoubleClick:
                // A null childAt means that no child widget covers the point, so a double click
                // there belongs to the dialog itself.
                ASSERT_EQ(dialog.childAt(backgroundPoint(dialog)), nullptr);
                QTest::mouseDClick(&dialog, Qt::LeftButton, {}, backgroundPoint(dialog));
                break;
            case Action::entryDoubleClick: {
                // visualItemRect gives viewport coordinates, so the mouse events go to the
                // viewport and not to the list.
                const QRect item = list->visualItemRect(list->item(c.select));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
                break;
            }
            case Action::returnOnList:
                QTest::keyClick(list, Qt::Key_Return);
                break;
            case Action::returnOnOk:
                QTest::keyClick(dialog.control(202), Qt::Key_Return);
                break;
            case Action::returnOnCancel:
                QTest::keyClick(dialog.control(203), Qt::Key_Return);
                break;
            case Action::escape:
                QTest::keyClick(list, Qt::Key_Escape);
                break;
        }
        // A failure prints the row and the action's position in the enum: "2 7" is row 2 with
        // escape.
        EXPECT_EQ(dialog.chosenIndex(), c.chosen) << c.select << " " << int(c.action);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// States after the names, the current queue marked and in view but not selected (OK then
// changes nothing), and a note below the buttons that the window grows for.
TEST(SelectPrinterDialog, ShowsStatesTheCurrentQueueAndANote) {
    SelectPrinterDialog dialog(kNames, nullptr);
    // Taken before the note is set, as the baseline for the growth check below.
    const int height = dialog.height();
    // States pair with names by index. An empty one adds no brackets, while a state and the
    // current mark share one pair, as for "office".
    dialog.showStates({"", "stopped", "not accepting jobs"}, 2, "Only \"Save as PDF\" is listed.");
    dialog.show();
    auto* list = static_cast<QListWidget*>(dialog.control(201));
    EXPECT_EQ(list->item(0)->text(), "Save as PDF");
    EXPECT_EQ(list->item(1)->text(), "laser (stopped)");
    EXPECT_EQ(list->item(2)->text(), "office (not accepting jobs, current)");
    EXPECT_TRUE(list->item(2)->font().bold());
    EXPECT_FALSE(list->item(1)->font().bold());
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(dialog.noteText(), "Only \"Save as PDF\" is listed.");
    EXPECT_GT(dialog.height(), height);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("printerNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->geometry().top(), dialog.control(202)->geometry().bottom());
    EXPECT_LE(note->geometry().bottom(), dialog.height());
    // Row 2 is current but unselected, so confirming must return nothing.
    static_cast<QPushButton*>(dialog.control(202))->click();
    EXPECT_EQ(dialog.chosenIndex(), std::nullopt);

    // Selected by the user, the current entry is taken as any other.
    SelectPrinterDialog again(kNames, nullptr);
    again.showStates({"", "", ""}, 1, {});
    EXPECT_EQ(again.noteText(), "");
    // Row 1 is already the current one here; setting it again must still select it.
    static_cast<QListWidget*>(again.control(201))->setCurrentRow(1);
    static_cast<QPushButton*>(again.control(202))->click();
    EXPECT_EQ(again.chosenIndex(), 1);
}

}  // namespace
}  // namespace quillet
