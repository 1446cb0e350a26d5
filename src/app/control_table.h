// The control templates of the program's three dialogs: ids, kinds, texts, fonts and
// positions in dialog units (origin at the lower left), in tab order.
#pragma once

#include <span>

namespace quillet {

enum class ControlKind {
    text,         // static text, one line
    wrappedText,  // static text, word-wrapped
    entryField,
    pushButton,
    groupBox,
    radioButton,  // auto radio button
    checkBox,     // auto check box
    frameRectangle,
    listBox,  // single selection, unsorted
};

enum class ControlFont { helv8, helv9Bold, helv10Bold, system };

struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct ControlSpec {
    int id = 0;
    ControlKind kind = ControlKind::text;
    const char* text = "";
    DialogRect rect;
    ControlFont font = ControlFont::helv8;
    bool readOnly = false;
    int textLimit = 0;  // 0: the control's default
};

struct DialogSpec {
    int id = 0;
    const char* title = "";
    DialogRect frame;
    ControlFont font = ControlFont::helv8;  // the dialog's own font: it sets the dialog units
    std::span<const ControlSpec> controls;
};

// Control ids of the main dialog (100).
namespace id {
inline constexpr int kMainDialog = 100;
inline constexpr int kFileField = 102;
inline constexpr int kFileChoose = 103;
inline constexpr int kFontChoose = 105;
inline constexpr int kFamilyField = 106;
inline constexpr int kSizeField = 107;
inline constexpr int kAutoSize = 109;
inline constexpr int kPrint = 112;
inline constexpr int kTitleField = 115;
inline constexpr int kTwoSided = 120;
inline constexpr int kOneSided = 122;
inline constexpr int kLineNumbers = 124;
inline constexpr int kWrapLines = 125;
inline constexpr int kShadeTitle = 126;
inline constexpr int kPrinterField = 128;
inline constexpr int kSelectPrinter = 130;
inline constexpr int kTopMargin = 133;
inline constexpr int kLeftMargin = 135;
inline constexpr int kRightMargin = 137;
inline constexpr int kBottomMargin = 139;
inline constexpr int kEnableBottom = 141;
inline constexpr int kBottomField = 144;
inline constexpr int kSyntaxHelp = 145;
inline constexpr int kAlternateMargins = 146;
inline constexpr int kJobProperties = 204;

// Select Printer (200).
inline constexpr int kPrinterDialog = 200;
inline constexpr int kQueueList = 201;
inline constexpr int kPrinterOk = 202;
inline constexpr int kPrinterCancel = 203;

// Information Field Syntax (300).
inline constexpr int kSyntaxDialog = 300;
}  // namespace id

const DialogSpec& mainDialogSpec();
const DialogSpec& printerDialogSpec();
const DialogSpec& syntaxDialogSpec();

// The control of that id in spec, or nullptr.
const ControlSpec* findControl(const DialogSpec& spec, int controlId);

}  // namespace quillet
