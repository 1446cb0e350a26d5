// The File and Font "choose" commands of the main dialog.
#include <QLineEdit>
#include <cmath>
#include <utility>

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
    auto has = [&attrs](uint16_t bit) { return (attrs.fsSelection & bit) != 0; };
    return FontChoice{QString::fromUtf8(fixedText(attrs.szFacename)),
                      has(FATTR_SEL_BOLD),
                      has(FATTR_SEL_ITALIC),
                      fontinfo.fxPointSize / 65536.0,
                      has(FATTR_SEL_UNDERSCORE),
                      has(FATTR_SEL_STRIKEOUT)};
}

// The dialog's own choices replace their bits; the rest of fsSelection (outline) stays.
void applySelection(const FontChoice& choice, uint16_t& fsSelection) {
    const std::pair<bool, uint16_t> bits[] = {{choice.bold, FATTR_SEL_BOLD},
                                              {choice.italic, FATTR_SEL_ITALIC},
                                              {choice.underline, FATTR_SEL_UNDERSCORE},
                                              {choice.strikeOut, FATTR_SEL_STRIKEOUT}};
    for (const auto& [on, bit] : bits) {
        fsSelection = static_cast<uint16_t>(on ? fsSelection | bit : fsSelection & ~bit);
    }
}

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
    if (const std::optional<QString> path = services_.chooseFile(this)) {
        field(id::kFileField)->setText(*path);
    }
    // Showing the dialog is what counts, whatever the user did in it.
    state_.options.fileChosen = 1;
}

void MainDialog::openFile(const QString& path) {
    field(id::kFileField)->setText(path);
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
