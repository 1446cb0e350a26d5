#include "fonts/font_library.h"

#include <gtest/gtest.h>

#include "support/recording_device.h"

namespace quillet {
namespace {

FATTRS face(const char* name, uint16_t fsSelection = 0) {
    FATTRS attrs = makeOutlineFattrs(name);
    attrs.fsSelection = fsSelection;
    return attrs;
}

struct ResolveCase {
    const char* faceName;
    uint16_t fsSelection;
    const char* family;
    const char* style;
};

class FontResolveTest : public ::testing::TestWithParam<ResolveCase> {
protected:
    FontLibrary fonts;
};

TEST_P(FontResolveTest, ResolvesToTheInstalledFace) {
    const ResolveCase& c = GetParam();
    const FaceSlot* primary = fonts.font(face(c.faceName, c.fsSelection)).primaryFace();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->family, c.family) << c.faceName;
    EXPECT_EQ(primary->style, c.style) << c.faceName;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontResolveTest,
    ::testing::Values(
        ResolveCase{"Courier", 0, "Nimbus Mono PS", "Regular"},
        ResolveCase{"Helvetica", 0, "Nimbus Sans", "Regular"},
        ResolveCase{"Helvetica Bold", 0, "Nimbus Sans", "Bold"},
        ResolveCase{"Helvetica", FATTR_SEL_BOLD | FATTR_SEL_ITALIC, "Nimbus Sans", "Bold Italic"},
        ResolveCase{"DejaVu Sans Mono Bold", 0, "DejaVu Sans Mono", "Bold"},
        ResolveCase{"DejaVu Sans Mono", FATTR_SEL_ITALIC, "DejaVu Sans Mono", "Oblique"}));

TEST(FontLibraryTest, DesignAdvancesAreTheMetricCompatibleWidths) {
    FontLibrary fonts;
    // Courier is 600 units everywhere; Helvetica's i is 222 and its W 944 per 1000.
    EXPECT_DOUBLE_EQ(fonts.advanceEm(face("Courier"), U'M'), 0.6);
    EXPECT_DOUBLE_EQ(fonts.advanceEm(face("Courier"), U'i'), 0.6);
    EXPECT_DOUBLE_EQ(fonts.advanceEm(face("Helvetica"), U'i'), 0.222);
    EXPECT_DOUBLE_EQ(fonts.advanceEm(face("Helvetica"), U'W'), 0.944);
    EXPECT_GT(fonts.descenderEm(face("Helvetica")), 0.1);
    EXPECT_LT(fonts.descenderEm(face("Helvetica")), 0.4);
}

TEST(FontLibraryTest, MissingGlyphComesFromAFallbackFaceThatHasIt) {
    FontLibrary fonts;
    LogicalFont& courier = fonts.font(face("Courier"));
    const GlyphChoice snowman = courier.glyph(U'\u2603');
    EXPECT_NE(snowman.glyphIndex, 0u);
    EXPECT_NE(snowman.slot, courier.glyph(U'A').slot);
    EXPECT_GT(snowman.advanceEm, 0.0);
    // The fallback face drawn is the one measured: its own glyph for the character.
    EXPECT_EQ(FT_Get_Char_Index(fonts.faceSlot(snowman.slot).face.get(), U'\u2603'),
              snowman.glyphIndex);
}

TEST(FontLibraryTest, CharacterNoFontHasIsTheMissingGlyphBoxOfThePrimaryFace) {
    FontLibrary fonts;
    LogicalFont& courier = fonts.font(face("Courier"));
    // No font of the tests' set covers private-use characters or an unassigned code point,
    // nor the control character tab.
    for (const char32_t cp : {U'\uE000', U'\U0010FFFD', U'\u0378', U'\t'}) {
        const GlyphChoice g = courier.glyph(cp);
        EXPECT_EQ(g.glyphIndex, 0u);
        EXPECT_EQ(g.slot, courier.glyph(U'A').slot);
        EXPECT_GT(g.advanceEm, 0.0);
    }
}

struct FallbackCase {
    const char* faceName;
    char32_t codePoint;
    const char* family;  // of the fallback face that draws it
};

class FallbackKindTest : public ::testing::TestWithParam<FallbackCase> {
protected:
    FontLibrary fonts;
};

// A monospaced body takes a monospaced fallback where one has the character, a proportional
// body a proportional one; a character only one kind covers comes from that kind.
TEST_P(FallbackKindTest, FallbackMatchesTheBodyFontsKind) {
    const FallbackCase& c = GetParam();
    LogicalFont& font = fonts.font(face(c.faceName));
    const GlyphChoice& g = font.glyph(c.codePoint);
    ASSERT_NE(g.glyphIndex, 0u);
    ASSERT_NE(g.slot, font.glyph(U'A').slot);
    EXPECT_TRUE(fonts.faceSlot(g.slot).family.starts_with(c.family))
        << fonts.faceSlot(g.slot).family;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FallbackKindTest,
    ::testing::Values(FallbackCase{"Courier", U'\u5713', "Noto Sans Mono CJK"},
                      FallbackCase{"Courier", U'\uD55C', "Noto Sans Mono CJK"},
                      FallbackCase{"Helvetica", U'\u5713', "Noto Sans CJK"},
                      FallbackCase{"Helvetica", U'\u0915', "Noto Sans Devanagari"},
                      FallbackCase{"Courier", U'\u0915', "Noto Sans Devanagari"},
                      FallbackCase{"Courier", U'\U0001F600', "Noto Color Emoji"}));

}  // namespace
}  // namespace quillet
