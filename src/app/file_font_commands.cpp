// The File and Font "choose" commands of the main dialog.
#include <QLineEdit>
#include <cmath>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/main_dialog.h"
#include "device/text_codec.h"

namespace quillet {

namespace {

constexpr uint16_t kFamilyBufferLength = 256;
constexpr uint32_t kFontDialogFlags = 0x281;  // centred, preset from fAttrs, outline only
constexpr int32_t kBlack = -1;
constexpr int32_t kWhite = -2;

// The record as the font dialog is given it; fAttrs and fxPointSize keep their values.
void prepareFontDialogRecord(FONTDLG& fontinfo) {
    fontinfo.cbSize = kFontDlgSize;
    fontinfo.hpsScreen = 0;
    fontinfo.hpsPrinter = 0;
    fontinfo.pszTitle.reset();
    fontinfo.pszPreview.reset();
    fontinfo.pszPtSizeList.reset();
    fontinfo.pfnDlgProc = 0;
    fontinfo.hMod = 0;
    fontinfo.usFamilyBufLen = kFamilyBufferLength;
    fontinfo.clrFore = kBlack;
    fontinfo.clrBack = kWhite;
    fontinfo.fl = kFontDialogFlags;
}

FontChoice presetFrom(const FONTDLG& fontinfo) {
    const FATTRS& attrs = fontinfo.fAttrs;
    return FontChoice{QString::fromUtf8(fixedText(attrs.szFacename)),
                      (attrs.fsSelection & FATTR_SEL_BOLD) != 0,
                      (attrs.fsSelection & FATTR_SEL_ITALIC) != 0, fontinfo.fxPointSize / 65536.0};
}

void applyChoice(const FontChoice& choice, AppState& state) {
    state.familyName = choice.family.toStdString();
    const std::string_view family = state.familyName;
    FATTRS& attrs = state.fontinfo.fAttrs;
    setFixedText(attrs.szFacename,
                 family.substr(0, utf8SafePrefix(family, sizeof(attrs.szFacename) - 1)));
    attrs.fsSelection &= ~(FATTR_SEL_BOLD | FATTR_SEL_ITALIC);
    if (choice.bold)
        attrs.fsSelection |= FATTR_SEL_BOLD;
    if (choice.italic)
        attrs.fsSelection |= FATTR_SEL_ITALIC;
    state.fontinfo.fxPointSize = static_cast<int32_t>(std::lround(choice.points * 65536.0));
}

}  // namespace

void MainDialog::chooseFile() {
    if (const std::optional<QString> path = services_.chooseFile(this)) {
        field(id::kFileField)->setText(*path);
    }
    // Showing the dialog is what counts, whatever the user did in it.
    state_.options.fileChosen = 1;
}

void MainDialog::chooseFont() {
    prepareFontDialogRecord(state_.fontinfo);
    if (const std::optional<FontChoice> choice =
            services_.chooseFont(this, presetFrom(state_.fontinfo))) {
        applyChoice(*choice, state_);
    }
    state_.fontinfo.pszFamilyname = state_.familyName;
    showFontFields();
    state_.options.fontChosen = 1;
}

void MainDialog::showFontFields() {
    field(id::kFamilyField)->setText(QString::fromStdString(state_.familyName));
    field(id::kSizeField)
        ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));
}

}  // namespace quillet
