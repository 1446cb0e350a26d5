// Shaped lines against HarfBuzz's own command-line shaper run on the same font file: same
// glyphs, clusters and advances, so the library is used as its makers intend.
#include "fonts/text_shaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "fonts/shaping_need.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::commandOutput;

using testing::TempFolder;
using testing::writeWholeFile;

struct HbGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    long advance = 0;
    bool operator==(const HbGlyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HbGlyph& g) {
    return out << g.glyph << '=' << g.cluster << '+' << g.advance;
}

// hb-shape's "[gid=cluster@x,y+advance|...]", clusters counted in characters.
std::vector<HbGlyph> hbShape(const std::string& fontFile, int index, const std::string& textFile) {
    const std::string out =
        commandOutput("hb-shape --no-glyph-names --face-index=" + std::to_string(index) + " '" +
                      fontFile + "' --text-file='" + textFile + "'");
    std::vector<HbGlyph> glyphs;
    std::istringstream items(out.substr(out.find('[') + 1, out.rfind(']') - out.find('[') - 1));
    std::string item;
    while (std::getline(items, item, '|')) {
        HbGlyph g;
        std::sscanf(item.c_str(), "%u=%u", &g.glyph, &g.cluster);
        const std::size_t plus = item.find('+');
        if (plus != std::string::npos)
            g.advance = std::stol(item.substr(plus + 1));
        glyphs.push_back(g);
    }
    return glyphs;
}

struct ShapeCase {
    const char* name;
    std::u32string text;
};

class TextShaperTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    FontLibrary fonts;
    TempFolder folder;
};

// Every line of the table is of one script and face, so one hb-shape run covers it.
TEST_P(TextShaperTest, GlyphsClustersAndAdvancesAreHarfBuzzs) {
    const ShapeCase& c = GetParam();
    ASSERT_TRUE(needsShaping(c.text));
    LogicalFont& font = fonts.font(makeOutlineFattrs("Courier"));
    ShapedText shaped;
    fonts.shape(font, c.text, shaped);
    ASSERT_EQ(shaped.runs.size(), 1u);
    const FaceSlot& face = fonts.faceSlot(shaped.runs[0].slot);
    FcChar8* file = nullptr;
    int index = 0;
    ASSERT_EQ(FcPatternGetString(face.pattern.get(), FC_FILE, 0, &file), FcResultMatch);
    FcPatternGetInteger(face.pattern.get(), FC_INDEX, 0, &index);

    // hb-shape counts clusters in bytes unless told otherwise; ours are characters.
    const std::string textFile = folder.file("line.txt");
    writeWholeFile(textFile, encodeUtf8(c.text));
    const std::vector<HbGlyph> expected =
        hbShape(reinterpret_cast<const char*>(file), index, textFile);
    std::vector<HbGlyph> ours;
    for (const ShapedGlyph& g : shaped.glyphs) {
        ours.push_back({g.glyphIndex, g.cluster, std::lround(g.advanceEm * face.unitsPerEm)});
        EXPECT_NE(g.glyphIndex, 0u) << "drawn from " << face.family;
    }
    EXPECT_EQ(ours, expected) << face.family;
    // Shaping changes the glyphs: a line like this one printed character by character
    // would show different glyphs or a different number of them.
    std::vector<uint32_t> perCharacter;
    for (const char32_t ch : c.text)
        perCharacter.push_back(font.glyph(ch).glyphIndex);
    std::vector<uint32_t> shapedGlyphs;
    for (const ShapedGlyph& g : shaped.glyphs)
        shapedGlyphs.push_back(g.glyphIndex);
    EXPECT_NE(shapedGlyphs, perCharacter);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextShaperTest,
    ::testing::Values(
        ShapeCase{"Arabic", U"\u0645\u0631\u062D\u0628\u0627"},
        ShapeCase{"Hebrew", U"\u05E9\u05DC\u05D5\u05DD"},
        ShapeCase{"DevanagariConjuncts", U"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F"},
        ShapeCase{"Thai", U"\u0E19\u0E49\u0E33\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22"},
        ShapeCase{"HangulJamo", U"\u1112\u1161\u11AB\u1100\u1173\u11AF"},
        ShapeCase{"EmojiSkinTone", U"\U0001F44D\U0001F3FD"},
        ShapeCase{"EmojiZwjFamily", U"\U0001F468\u200D\U0001F469\u200D\U0001F467"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextShaper, RightToLeftRunsAreReversedAndTheLineStaysLeftToRight) {
    FontLibrary fonts;
    LogicalFont& font = fonts.font(makeOutlineFattrs("Courier"));
    // "abc " + Hebrew word + " 123": the Hebrew word, the space and the number after it form
    // a right-to-left run (the number itself reads left to right), after "abc ".
    const std::u32string text = U"abc \u05E9\u05DC\u05D5\u05DD 123";
    ShapedText shaped;
    fonts.shape(font, text, shaped);
    std::vector<uint32_t> clusters;
    for (const ShapedGlyph& g : shaped.glyphs)
        clusters.push_back(g.cluster);
    EXPECT_EQ(clusters, (std::vector<uint32_t>{0, 1, 2, 3, 9, 10, 11, 8, 7, 6, 5, 4}));
    for (const ShapedRun& run : shaped.runs)
        EXPECT_EQ(run.rightToLeft, run.start == 4 || run.start == 8) << run.start;
}

TEST(TextShaper, CombiningAccentJoinsItsBaseInOneCluster) {
    FontLibrary fonts;
    LogicalFont& font = fonts.font(makeOutlineFattrs("DejaVu Sans Mono"));
    const std::u32string text = U"ne\u0301e";
    ShapedText shaped;
    fonts.shape(font, text, shaped);
    std::vector<double> advances;
    std::vector<uint8_t> starts;
    clusterAdvances(shaped, text.size(), 1.0, advances, starts);
    EXPECT_EQ(starts, (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_EQ(advances[2], 0.0);
    // A monospaced face: the accented e takes one cell, as a precomposed one would.
    EXPECT_DOUBLE_EQ(advances[1], advances[0]);
}

TEST(ShapingNeed, OnlyScriptsThatNeedItAreShaped) {
    struct Case {
        char32_t cp;
        bool shaped;
    };
    const Case cases[] = {
        {U'a', false},         {U'\u00E9', false},    {U'\u0416', false}, {U'\u03A9', false},
        {U'\u2500', false},    {U'\u5713', false},    {U'\uAC00', false}, {U'\u0301', true},
        {U'\u05D0', true},     {U'\u0627', true},     {U'\u0915', true},  {U'\u0E01', true},
        {U'\u1100', true},     {U'\u200D', true},     {U'\uFE0F', true},  {U'\U0001F600', true},
        {U'\U0001F3FD', true}, {U'\U000E0067', true}, {U'\uFFFD', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsShaping(c.cp), c.shaped) << std::hex << static_cast<uint32_t>(c.cp);
}

}  // namespace
}  // namespace quillet
