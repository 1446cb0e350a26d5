// The font dialog's underline and strikeout choices reach the font record and come back as
// its preset; what the dialog cannot choose (outline) stays as it was.
#include "dialog_fixture.h"

namespace quillet {
namespace {

using FontAttributes = DialogFixture;

TEST_F(FontAttributes, DialogChoicesSetTheirBitsAndKeepTheOthers) {
    constexpr uint16_t kAll =
        FATTR_SEL_BOLD | FATTR_SEL_ITALIC | FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT;
    struct Case {
        FontChoice choice;
        uint16_t bits;
    };
    const Case cases[] = {
        {{"DejaVu Sans Mono", false, false, 10, true, false}, FATTR_SEL_UNDERSCORE},
        {{"DejaVu Sans Mono", false, false, 10, false, true}, FATTR_SEL_STRIKEOUT},
        {{"DejaVu Sans Mono", true, false, 10, true, true},
         FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT},
        {{"DejaVu Sans Mono", false, true, 10, false, false}, FATTR_SEL_ITALIC},
        {{"DejaVu Sans Mono", false, false, 10, false, false}, 0},
    };
    // An outline font from an older profile: the dialog has no choice for it.
    state_->fontinfo.fAttrs.fsSelection = FATTR_SEL_OUTLINE;
    uint16_t previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        services_.fonts.push_back(c.choice);
        click(id::kFontChoose);
        const FontChoice& preset = services_.fontPresets.back();
        EXPECT_EQ(preset.underline, (previous & FATTR_SEL_UNDERSCORE) != 0);
        EXPECT_EQ(preset.strikeOut, (previous & FATTR_SEL_STRIKEOUT) != 0);
        const uint16_t selection = state_->fontinfo.fAttrs.fsSelection;
        EXPECT_EQ(selection & kAll, c.bits);
        EXPECT_EQ(selection & FATTR_SEL_OUTLINE, FATTR_SEL_OUTLINE);
        previous = c.bits;
    }
}

TEST_F(FontAttributes, AreKeptInTheProfileAcrossARestart) {
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10, true, true});
    click(id::kFontChoose);
    selectPrinterNamed("Save as PDF");
    open();
    EXPECT_EQ(state_->fontinfo.fAttrs.fsSelection, FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT);
    services_.fonts.push_back(std::nullopt);
    click(id::kFontChoose);
    EXPECT_TRUE(services_.fontPresets.back().underline);
    EXPECT_TRUE(services_.fontPresets.back().strikeOut);
}

}  // namespace
}  // namespace quillet
