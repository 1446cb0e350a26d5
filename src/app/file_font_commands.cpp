// The File and Font "choose" commands of the main dialog.
#include <QDir>
#include <QLineEdit>
#include <cmath>
#include <utility>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/font_styles.h"
#include "app/main_dialog.h"
#include "device/text_codec.h"
#include "profile/file_history.h"

namespace quillet {

namespace {

constexpr uint16_t kFamilyBufferLength = 256;
constexpr uint32_t kFontDialogFlags = 0x281;  // centred, preset from fAttrs, outline only
constexpr int32_t kBlack = -1;
constexpr int32_t kWhite = -2;

// The record as the font dialog is given it; fAttrs and fxPointSize keep their values.
void prepareFontDialogRecord(FONTDLG& fontinfo) {
    // Runs on every opening of the font dialog, so these fields start from the same values,
    // whatever the last choice left in the record.
    fontinfo.cbSize = kFontDlgSize;
    fontinfo.hpsScreen = 0;
    fontinfo.hpsPrinter = 0;
    fontinfo.title.reset();
    fontinfo.previewText.reset();
    fontinfo.pointSizeList.reset();
    fontinfo.pfnDlgProc = 0;
    fontinfo.hMod = 0;
    fontinfo.usFamilyBufLen = kFamilyBufferLength;
    fontinfo.clrFore = kBlack;
    fontinfo.clrBack = kWhite;
    fontinfo.fl = kFontDialogFlags;
}

FontChoice presetFrom(const FONTDLG& fontinfo) {
    const FATTRS& attrs = fontinfo.fAttrs;
    auto has = [&attrs](uint16_t bit) { return (attrs.fsSelection & bit) != 0; };
    // A family that is not installed under its own name ("Courier" at first start) opens
    // the dialog on the one that stands in for it, not on the dialog's first family.
    FontChoice preset{installedFamilyFor(QString::fromUtf8(fixedText(attrs.szFacename))),
                      has(FATTR_SEL_BOLD),
                      has(FATTR_SEL_ITALIC),
                      fontinfo.fxPointSize / 65536.0,
                      has(FATTR_SEL_UNDERSCORE),
                      has(FATTR_SEL_STRIKEOUT),
                      QString()};
    // Named, so a family whose first style is slanted still opens on its upright one.
    preset.style = styleNameFor(preset.family, preset.bold, preset.italic);
    return preset;
}

// The dialog's own choices replace their bits; the rest of fsSelection (outline) stays.
void applySelection(const FontChoice& choice, uint16_t& fsSelection) {
    const std::pair<bool, uint16_t> bits[] = {{choice.bold, FATTR_SEL_BOLD},
                                              {choice.italic, FATTR_SEL_ITALIC},
                                              {choice.underline, FATTR_SEL_UNDERSCORE},
                                              {choice.strikeOut, FATTR_SEL_STRIKEOUT}};
    for (const auto& [on, bit] : bits) {
        // A bit is cleared as well as set, so a font that was bold and outlined and is now chosen
        // as italic ends up italic and outlined.
        fsSelection = static_cast<uint16_t>(on ? fsSelection | bit : fsSelection & ~bit);
    }
}

// The full name stays in familyName, while szFacename gets as much as its buffer holds with one
// byte left for the terminator, never half a character. family is a view into state.familyName,
// which must not change until the copy is made.
void applyChoice(const FontChoice& choice, AppState& state) {
    state.familyName = choice.family.toStdString();
    const std::string_view family = state.familyName;
    FATTRS& attrs = state.fontinfo.fAttrs;
    setFixedText(attrs.szFacename,
                 family.substr(0, utf8SafePrefix(family, sizeof(attrs.szFacename) - 1)));
    applySelection(choice, attrs.fsSelection);
    state.fontinfo.fxPointSize = static_cast<int32_t>(std::lround(choice.points * 65536.0));
}

}  // namespace

void MainDialog::chooseFile() {
    // A remembered folder that has gone, or one of the kernel's (a dialog there may read
    // files that never end), gives way to the home folder.
    const std::string& last = fileHistory_.lastFolder;
    const QString folder =
        last.empty() ? QString()
                     : QString::fromStdString(usableFolder(last, QDir::homePath().toStdString()));
    services_.chooseFiles(this, folder, [this](std::optional<QStringList> paths) {
        if (paths)
            takeFiles(*paths);
        noteStatus_.clear();
        updateStatus();
        // Showing the dialog is what counts, whatever the user did in it.
        state_.options.fileChosen = 1;
    });
}

void MainDialog::openFile(const QString& path) {
    showFilePath(path);
    state_.options.fileChosen = 1;
}

// Several files named on the command line: one document, as a drop of them makes.
void MainDialog::openFiles(const QStringList& paths) {
    takeFiles(paths);
    state_.options.fileChosen = 1;
}

void MainDialog::chooseFont() {
    prepareFontDialogRecord(state_.fontinfo);
    services_.chooseFont(this, presetFrom(state_.fontinfo),
                         [this](std::optional<FontChoice> choice) {
                             if (choice)
                                 applyChoice(*choice, state_);
                             state_.fontinfo.familyName = state_.familyName;
                             showFontFields();
                             state_.options.fontChosen = 1;
                             layoutSettingsChanged();
                         });
}

void MainDialog::showFontFields() {
    const uint16_t selection = state_.fontinfo.fAttrs.fsSelection;
    const QString shown =
        fontFieldText(QString::fromStdString(state_.familyName), (selection & FATTR_SEL_BOLD) != 0,
                      (selection & FATTR_SEL_ITALIC) != 0);
    field(id::kFamilyField)->setText(shown);
    field(id::kFamilyField)->setToolTip(shown);  // the field may be too narrow for the style
    field(id::kFamilyField)->setCursorPosition(0);
    field(id::kSizeField)
        ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));
}

}  // namespace quillet
