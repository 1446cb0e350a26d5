/*
 * Holds three dialogs as constant data and hands them out read-only. Each control array is viewed
 * by the span of one DialogSpec, so adding or moving a control is an edit of its array alone.
 * buildDialog walks an array from front to back, which makes the entry order both the stacking
 * order and the tab order. Texts are only marked for translation here; createControl looks them up
 * in the context quillet::Dialog, so every mark has to name exactly that context.
 */
#include "app/control_table.h"

#include <QtGlobal>

#include <array>

namespace quillet {

namespace {

using K = ControlKind;
using F = ControlFont;

// Given to the file, title and bottom fields (102, 115 and 144). The limit is the last member of
// ControlSpec, so these entries spell out font and read-only flag before it, even where they equal
// the defaults. An entry field that leaves the limit at 0 gets 32 characters from createControl.
constexpr int kEntryLimit = 255;

// Each group box stands before the controls drawn inside it. All controls become siblings under
// the dialog and Qt stacks later siblings higher, so a group box moved behind its contents would
// lie over them and keep mouse clicks from them. Ids must be unique, because the builder keys its
// map by them, but they do not set the order: 122 comes before 120. Rectangles are left, bottom,
// width, height: "File:" with bottom 134 and height 8 in a frame 149 high starts 149 - 134 - 8 = 7
// units below the upper edge.
constexpr std::array kMainControls = {
    ControlSpec{101, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "File:"), {7, 134, 20, 8}},
    ControlSpec{102, K::entryField, "", {23, 135, 137, 7}, F::helv8, false, kEntryLimit},
    ControlSpec{
        103, K::pushButton, QT_TRANSLATE_NOOP("quillet::Dialog", "choose"), {166, 132, 37, 12}},
    ControlSpec{104,
                K::groupBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Font Selection"),
                {7, 69, 134, 59},
                F::helv9Bold},
    ControlSpec{
        105, K::pushButton, QT_TRANSLATE_NOOP("quillet::Dialog", "choose"), {13, 90, 35, 12}},
    ControlSpec{106, K::entryField, "", {15, 107, 66, 7}, F::helv8, true},
    ControlSpec{107, K::entryField, "", {113, 107, 16, 7}},
    ControlSpec{108, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Size:"), {90, 106, 20, 8}},
    ControlSpec{
        109, K::pushButton, QT_TRANSLATE_NOOP("quillet::Dialog", "AutoSize"), {13, 76, 35, 12}},
    ControlSpec{
        110, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Select a font"), {52, 92, 82, 8}},
    ControlSpec{111,
                K::wrappedText,
                QT_TRANSLATE_NOOP("quillet::Dialog", "so that no lines will be wrapped"),
                {52, 74, 83, 15}},
    ControlSpec{112,
                K::pushButton,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Print!"),
                {307, 130, 40, 14},
                F::helv10Bold},
    ControlSpec{113,
                K::groupBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Page title"),
                {7, 4, 134, 60},
                F::helv9Bold},
    ControlSpec{114, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Title:"), {13, 45, 24, 8}},
    ControlSpec{115, K::entryField, "", {33, 46, 97, 7}, F::helv8, false, kEntryLimit},
    ControlSpec{119,
                K::groupBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Options"),
                {148, 69, 111, 59},
                F::helv9Bold},
    ControlSpec{
        122, K::radioButton, QT_TRANSLATE_NOOP("quillet::Dialog", "one-sided"), {154, 106, 39, 10}},
    ControlSpec{
        120, K::radioButton, QT_TRANSLATE_NOOP("quillet::Dialog", "two-sided"), {205, 106, 49, 10}},
    ControlSpec{124,
                K::checkBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "do line numbering"),
                {154, 96, 101, 10}},
    ControlSpec{
        125, K::checkBox, QT_TRANSLATE_NOOP("quillet::Dialog", "wrap lines"), {154, 86, 87, 10}},
    ControlSpec{126,
                K::checkBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "shade title area"),
                {154, 76, 95, 10}},
    ControlSpec{127,
                K::groupBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Select Printer"),
                {148, 4, 111, 60},
                F::helv9Bold},
    ControlSpec{128, K::entryField, "", {157, 38, 95, 7}, F::helv8, true},
    ControlSpec{
        129, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Current printer:"), {156, 47, 98, 7}},
    ControlSpec{130,
                K::pushButton,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Select Printer"),
                {172, 21, 58, 12}},
    ControlSpec{131,
                K::groupBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Margins"),
                {265, 4, 82, 124},
                F::helv9Bold},
    ControlSpec{132, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Top"), {274, 108, 20, 8}},
    ControlSpec{133, K::entryField, "", {274, 101, 27, 7}},
    ControlSpec{134, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Left"), {273, 87, 20, 8}},
    ControlSpec{135, K::entryField, "", {274, 80, 27, 7}},
    ControlSpec{136, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Right"), {273, 66, 20, 8}},
    ControlSpec{137, K::entryField, "", {274, 59, 27, 7}},
    ControlSpec{138, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Bottom"), {273, 45, 28, 8}},
    ControlSpec{139, K::entryField, "", {274, 38, 27, 7}},
    ControlSpec{140,
                K::wrappedText,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Margins are specified in centimeters (cm)."),
                {272, 5, 70, 16}},
    ControlSpec{141,
                K::checkBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Enable 2nd info box"),
                {14, 33, 120, 10}},
    ControlSpec{143, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "Bottom:"), {13, 23, 26, 8}},
    ControlSpec{144, K::entryField, "", {40, 24, 90, 7}, F::helv8, false, kEntryLimit},
    ControlSpec{145,
                K::pushButton,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Info.field syntax"),
                {12, 7, 58, 12}},
    ControlSpec{146,
                K::checkBox,
                QT_TRANSLATE_NOOP("quillet::Dialog", "alternate margins"),
                {273, 23, 63, 10}},
    ControlSpec{204,
                K::pushButton,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Job Properties"),
                {172, 8, 58, 12}},
};

// Read from the bottom up: the buttons take y 4 to 18, the list 26 to 94, in a frame 99 high.
// textBoxOf reports no text for a list box, so only the two button labels decide whether this
// dialog has to be enlarged.
constexpr std::array kPrinterControls = {
    ControlSpec{201, K::listBox, "", {13, 26, 150, 68}, F::system},
    ControlSpec{
        202, K::pushButton, QT_TRANSLATE_NOOP("quillet::Dialog", "OK"), {13, 4, 40, 14}, F::system},
    ControlSpec{203,
                K::pushButton,
                QT_TRANSLATE_NOOP("quillet::Dialog", "Cancel"),
                {57, 4, 40, 14},
                F::system},
};

// The frame rectangle comes first so that the labels of the variables, at y 16 to 24 within its
// span of 15 to 35, are stacked above it. The rectangles of neighbouring wrapped texts overlap on
// purpose of the layout test: 301 covers y 57 to 82 and 302 covers 47 to 67, yet textsFit compares
// only the area the words really take, measured from the top of each rectangle.
constexpr std::array kSyntaxControls = {
    ControlSpec{306, K::frameRectangle, "", {6, 15, 287, 20}},
    ControlSpec{301,
                K::wrappedText,
                QT_TRANSLATE_NOOP(
                    "quillet::Dialog",
                    "The title and bottom field consists of up to three blocks, seperated by a "
                    "comma. Each block can be positioned left, centered or right and could be "
                    "printed in normal or bold letters."),
                {7, 57, 284, 25}},
    ControlSpec{302,
                K::wrappedText,
                QT_TRANSLATE_NOOP(
                    "quillet::Dialog",
                    "A block starts with one letter describing the position of the block (l,c or "
                    "r), followed by the blocks contents surrounded by brackets '{' and '}'. Use "
                    "uppercase letters for bold printing."),
                {7, 47, 284, 20}},
    ControlSpec{
        303,
        K::wrappedText,
        QT_TRANSLATE_NOOP("quillet::Dialog",
                          "The contents of each block can be any text excluding the following "
                          "characters: { } %"),
        {6, 41, 281, 11}},
    ControlSpec{304,
                K::wrappedText,
                QT_TRANSLATE_NOOP(
                    "quillet::Dialog",
                    "There exist some variables beginning with % which can be used in each block:"),
                {6, 35, 285, 9}},
    ControlSpec{
        305, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "%f    Filename"), {13, 23, 55, 9}},
    ControlSpec{307,
                K::text,
                QT_TRANSLATE_NOOP("quillet::Dialog", "%F  Filename with path"),
                {13, 16, 100, 8}},
    ControlSpec{308, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "%d  Date"), {119, 24, 44, 8}},
    ControlSpec{309, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "%t    Time"), {119, 16, 49, 8}},
    ControlSpec{
        310, K::text, QT_TRANSLATE_NOOP("quillet::Dialog", "%p  current page"), {201, 24, 69, 8}},
    ControlSpec{311,
                K::text,
                QT_TRANSLATE_NOOP("quillet::Dialog", "%P  amount of pages"),
                {201, 16, 79, 8}},
    ControlSpec{
        314,
        K::text,
        QT_TRANSLATE_NOOP("quillet::Dialog", "Example:      l{%d %t}, C{%F}, r{Page %p/%P}"),
        {7, 3, 165, 8}},
};

// The units come from the 8 point font, while the group titles and Print! are drawn in larger bold
// ones. Their rectangles alone therefore do not ensure that the texts fit; fitControls measures
// them.
const DialogSpec kMainDialog{id::kMainDialog,
                             QT_TRANSLATE_NOOP("quillet::Dialog", "Quillet/2"),
                             {19, 9, 359, 149},
                             F::helv8,
                             kMainControls};
// With F::system the units follow the application's font, so this dialog changes its pixel size
// with that font.
const DialogSpec kPrinterDialog{id::kPrinterDialog,
                                QT_TRANSLATE_NOOP("quillet::Dialog", "Select Printer"),
                                {83, 48, 177, 99},
                                F::system,
                                kPrinterControls};
const DialogSpec kSyntaxDialog{id::kSyntaxDialog,
                               QT_TRANSLATE_NOOP("quillet::Dialog", "Information Field Syntax"),
                               {48, 47, 300, 88},
                               F::helv8,
                               kSyntaxControls};

}  // namespace

// The specs and the arrays behind their spans live at namespace scope, so the reference, and a
// pointer findControl takes from it, stays valid while the program runs.
const DialogSpec& mainDialogSpec() {
    return kMainDialog;
}
const DialogSpec& printerDialogSpec() {
    return kPrinterDialog;
}
const DialogSpec& syntaxDialogSpec() {
    return kSyntaxDialog;
}

// Searches in template order and returns the first match, a pointer into the dialog's own array
// rather than a copy. An id counts only within the given spec: 204 is found in the main dialog,
// but gives nullptr for the printer dialog although its number follows 203. Callers have to test
// the result before using it.
const ControlSpec* findControl(const DialogSpec& spec, int controlId) {
    for (const ControlSpec& control : spec.controls) {
        if (control.id == controlId)
            return &control;
    }
    return nullptr;
}

}  // namespace quillet
