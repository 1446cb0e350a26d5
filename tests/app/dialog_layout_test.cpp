/*
 * Builds the dialogs' templates into real widgets and checks what a user would see: pixel
 * positions, kinds, texts, fonts, tab order and the choice between the radio buttons. The main
 * dialog's tests each build their own copy with buildDialog and find the widgets by control number
 * in the map it returns. That map points into the dialog's widgets, so the dialog is declared
 * first and outlives it. One hand-written table serves both the test of the controls and the test
 * of the tab order.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "app/dialog_builder.h"
#include "app/syntax_dialog.h"

namespace quillet {
namespace {

// A horizontal unit is a quarter of the cell's width and a vertical one an eighth of its height,
// so a cell of 6 by 12 makes both 1.5 pixels. The y axis points up from the bottom edge and has to
// be flipped: the first row's top is 149 - (134 + 8) = 7 units, or 10.5 pixels, cut to 10.
// Fractions are dropped throughout, as in 359 * 1.5 = 538.5 giving 538.
TEST(DialogUnits, ConvertFromTheLowerLeftOriginByTheFontsCharacterCell) {
    const DialogMetrics metrics{6, 12};
    struct Case {
        DialogRect rect;
        QRect pixels;
    };
    const Case cases[] = {
        {{7, 134, 20, 8}, QRect(10, 10, 30, 12)},    // "File:" near the top
        {{7, 4, 134, 60}, QRect(10, 127, 201, 90)},  // "Page title" at the bottom
        {{0, 0, 359, 149}, QRect(0, 0, 538, 223)},   // the whole dialog
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialogRectToPixels(c.rect, 149, metrics), c.pixels)
            << c.rect.x << "," << c.rect.y;
    }
    // Only the width and height count: the position 19, 9 leaves the size as it was for the
    // rectangle at 0, 0.
    EXPECT_EQ(dialogSizeToPixels({19, 9, 359, 149}, metrics), QSize(538, 223));
}

// Dialog 100 as the user sees it, written out here rather than read from the builder's own
// table: template order, which is the tab order.
enum class Kind { label, entry, button, group, radio, check };
struct ExpectedControl {
    int id;
    Kind kind;
    const char* text;
};
// The order of the rows matters as much as their contents, because the tab test derives its
// expected sequence from it. Control 122 stands before 120, and 204 comes last despite the jump in
// numbers. Each number appears once, which the comparison of sizes in the first template test
// relies on.
const ExpectedControl kMainDialog[] = {
    {101, Kind::label, "File:"},
    {102, Kind::entry, ""},
    {103, Kind::button, "choose"},
    {104, Kind::group, "Font Selection"},
    {105, Kind::button, "choose"},
    {106, Kind::entry, ""},
    {107, Kind::entry, ""},
    {108, Kind::label, "Size:"},
    {109, Kind::button, "AutoSize"},
    {110, Kind::label, "Select a font"},
    {111, Kind::label, "so that no lines will be wrapped"},
    {112, Kind::button, "Print!"},
    {113, Kind::group, "Page title"},
    {114, Kind::label, "Title:"},
    {115, Kind::entry, ""},
    {119, Kind::group, "Options"},
    {122, Kind::radio, "one-sided"},
    {120, Kind::radio, "two-sided"},
    {124, Kind::check, "do line numbering"},
    {125, Kind::check, "wrap lines"},
    {126, Kind::check, "shade title area"},
    {127, Kind::group, "Select Printer"},
    {128, Kind::entry, ""},
    {129, Kind::label, "Current printer:"},
    {130, Kind::button, "Select Printer"},
    {131, Kind::group, "Margins"},
    {132, Kind::label, "Top"},
    {133, Kind::entry, ""},
    {134, Kind::label, "Left"},
    {135, Kind::entry, ""},
    {136, Kind::label, "Right"},
    {137, Kind::entry, ""},
    {138, Kind::label, "Bottom"},
    {139, Kind::entry, ""},
    {140, Kind::label, "Margins are specified in centimeters (cm)."},
    {141, Kind::check, "Enable 2nd info box"},
    {143, Kind::label, "Bottom:"},
    {144, Kind::entry, ""},
    {145, Kind::button, "Info.field syntax"},
    {146, Kind::check, "alternate margins"},
    {204, Kind::button, "Job Properties"},
};

// Casts to the concrete class. Push buttons, radio buttons and check boxes share the base
// QAbstractButton, so a cast to that would not tell them apart.
bool hasKind(QWidget* widget, Kind kind) {
    switch (kind) {
        case Kind::label:
            return qobject_cast<QLabel*>(widget) != nullptr;
        case Kind::entry:
            return qobject_cast<QLineEdit*>(widget) != nullptr;
        case Kind::button:
            return qobject_cast<QPushButton*>(widget) != nullptr;
        case Kind::group:
            return qobject_cast<QGroupBox*>(widget) != nullptr;
        case Kind::radio:
            return qobject_cast<QRadioButton*>(widget) != nullptr;
        case Kind::check:
            return qobject_cast<QCheckBox*>(widget) != nullptr;
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return false;
}

// Asks for the abstract button class, which covers push buttons, radio buttons and check boxes at
// once. An entry field gives its contents, so an empty text in the table means that the field
// starts empty. A null pointer fails each cast and gives an empty string as well.
QString shownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

TEST(MainDialogTemplate, BuildsEveryControlWithItsKindTextFontAndState) {
    QWidget dialog;
    const ControlMap controls = buildDialog(mainDialogSpec(), dialog);
    // Equal sizes, together with the lookup of each number below, show that the map holds exactly
    // the controls of the table and no extra one. It stops the test because a wrong count would
    // make the rest noise.
    ASSERT_EQ(controls.size(), std::size(kMainDialog));
    const QRect inside(QPoint(0, 0), dialog.size());
    for (const ExpectedControl& control : kMainDialog) {
        // Has to end the test on failure: at() on the next line throws for a number the map does
        // not hold.
        ASSERT_TRUE(controls.contains(control.id)) << control.id;
        QWidget* widget = controls.at(control.id);
        EXPECT_TRUE(hasKind(widget, control.kind)) << control.id;
        EXPECT_EQ(shownText(widget), QString::fromUtf8(control.text)) << control.id;
        EXPECT_TRUE(inside.contains(widget->geometry())) << control.id;
        const QFont font = widget->font();
        // Control 112, Print!, is bold at 10 points, group titles are bold at 9, and all other
        // controls are regular at 8.
        const bool bold = control.id == 112 || control.kind == Kind::group;
        EXPECT_EQ(font.bold(), bold) << control.id;
        EXPECT_EQ(font.pointSize(), control.id == 112 ? 10 : bold ? 9 : 8) << control.id;
    }
    for (int readOnly : {106, 128}) {
        EXPECT_TRUE(static_cast<QLineEdit*>(controls.at(readOnly))->isReadOnly()) << readOnly;
    }
    EXPECT_FALSE(static_cast<QLineEdit*>(controls.at(107))->isReadOnly());
    for (int limited : {102, 115, 144}) {
        EXPECT_EQ(static_cast<QLineEdit*>(controls.at(limited))->maxLength(), 255) << limited;
    }
}

TEST(MainDialogTemplate, PlacesControlsAsTheTableSays) {
    QWidget dialog;
    const ControlMap c = buildDialog(mainDialogSpec(), dialog);
    // Geometry is relative to a widget's parent, so comparing these boxes has meaning only while
    // the controls compared have the same parent, group boxes and the controls drawn inside them
    // included.
    auto box = [&](int controlId) { return c.at(controlId)->geometry(); };
    // Rows from the top: File row, then the option groups, then the lower groups.
    EXPECT_LT(box(102).bottom(), box(104).top());
    // QRect's bottom() and right() are the last pixel inside the box, so these comparisons let two
    // neighbours touch but not overlap.
    EXPECT_LT(box(104).bottom(), box(113).top());
    // Columns from the left: font and title groups, options and printer, margins, Print!.
    EXPECT_LT(box(104).right(), box(119).left());
    EXPECT_LT(box(119).right(), box(131).left());
    EXPECT_TRUE(box(131).contains(box(139)));
    EXPECT_TRUE(box(113).contains(box(144)));
    EXPECT_TRUE(box(127).contains(box(130)));
    // The two radio buttons share a row, one-sided on the left, which matches their order in the
    // table.
    EXPECT_EQ(box(122).top(), box(120).top());
    EXPECT_LT(box(122).right(), box(120).left());
}

TEST(MainDialogTemplate, TabsThroughTheControlsInTemplateOrder) {
    QWidget dialog;
    const ControlMap controls = buildDialog(mainDialogSpec(), dialog);
    // Entry fields and buttons of every kind are tab stops; texts and group boxes are not.
    std::vector<int> expected;
    for (const ExpectedControl& control : kMainDialog) {
        // Derived from the kind alone, so the read-only entries 106 and 128 are tab stops too.
        const bool tabStop = control.kind != Kind::label && control.kind != Kind::group;
        EXPECT_EQ(bool(controls.at(control.id)->focusPolicy() & Qt::TabFocus), tabStop)
            << control.id;
        if (tabStop)
            expected.push_back(control.id);
    }
    std::vector<int> visited;
    QWidget* widget = controls.at(expected.front());
    // Follows Qt's focus chain from the first tab stop for as many steps as stops are expected. A
    // stop that is missing, extra or out of place shifts the numbers collected, and the comparison
    // at the end shows both sequences.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        visited.push_back(widget->property("controlId").toInt());
        // Moves on at least once, then skips labels, group boxes and whatever else takes no tab
        // focus. The chain is a ring, so the search ends at the latest when it comes back to the
        // widget it left.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(visited, expected);
}

TEST(MainDialogTemplate, TheTwoLayoutRadioButtonsExcludeEachOther) {
    QWidget dialog;
    const ControlMap controls = buildDialog(mainDialogSpec(), dialog);
    auto* oneSided = static_cast<QRadioButton*>(controls.at(122));
    auto* twoSided = static_cast<QRadioButton*>(controls.at(120));
    // Clicked first so that one-sided is checked when the second click comes; otherwise the test
    // could not show that choosing two-sided releases it.
    oneSided->click();
    twoSided->click();
    EXPECT_TRUE(twoSided->isChecked());
    EXPECT_FALSE(oneSided->isChecked());
}

// The dialog is never shown here, so its texts and geometry have to be in place once the
// constructor returns.
TEST(SyntaxDialog, ShowsTheSyntaxTextsAndNoButton) {
    SyntaxDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Information Field Syntax");
    EXPECT_EQ(shownText(dialog.control(303)),
              "The contents of each block can be any text excluding the following characters: "
              "{ } %");
    EXPECT_EQ(shownText(dialog.control(314)), "Example:      l{%d %t}, C{%F}, r{Page %p/%P}");
    EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(syntaxDialogSpec().controls.size(), 12u);
    // The document variables sit below every text of the template, inside the window.
    const auto* more = dialog.findChild<QLabel*>("documentVariables");
    // Ends the test if no label has that object name, since the lines below read through the
    // pointer.
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->text().contains("%n  page of the document, %N  pages of the document"));
    for (const ControlSpec& c : syntaxDialogSpec().controls)
        EXPECT_GE(more->geometry().top(), dialog.control(c.id)->geometry().bottom()) << c.id;
    EXPECT_LE(more->geometry().bottom(), dialog.height());
}

}  // namespace
}  // namespace quillet
