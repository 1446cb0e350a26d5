// quillet-print --ansi into a PDF, read back as a reader sees it: the text pdftotext finds and
// the colour of the pixels at each word's box, for each form of terminal output.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/program_runner.h"
#include "support/pdf_words.h"

namespace quillet::testing {
namespace {

// Resolution for rendering and for turning a word's box into pixels. Both uses must share it, or
// coloursAt would sample the wrong part of the page.
constexpr int kDpi = 300;
constexpr uint32_t kWhite = 0xFFFFFF;

// A page rendered in colour by pdftoppm.
class ColourRaster {
public:
    // A failure on the way returns early and leaves pixels_ empty, which is what empty() reports.
    // Ask it before the first at(), since width_ and height_ may already hold values from a header
    // that was then refused.
    ColourRaster(const std::string& pdf, const std::string& prefix) {
        // With -singlefile pdftoppm writes exactly prefix.ppm, without a page number in the name,
        // so the open below finds it.
        const std::string command = "pdftoppm -r " + std::to_string(kDpi) +
                                    " -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'";
        if (std::system(command.c_str()) != 0)
            return;
        std::ifstream in(prefix + ".ppm", std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        // One whitespace byte separates the header from the binary pixels. Skipping whitespace in
        // general could swallow pixel bytes that happen to look like it.
        in.get();
        // P6 with a maximum of 255 means three raw bytes a pixel, the layout that the buffer size
        // and at() rely on.
        if (magic != "P6" || maxValue != 255)
            return;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
        in.read(reinterpret_cast<char*>(pixels_.data()),
                static_cast<std::streamsize>(pixels_.size()));
    }
    bool empty() const { return pixels_.empty(); }
    // Returns 0xRRGGBB from rows stored top to bottom. In a page 2480 pixels wide, (1, 1) starts
    // at byte (2480 + 1) * 3 = 7443. There is no range check, so the caller keeps x and y inside
    // the page.
    uint32_t at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 3;
        return uint32_t{pixels_[i]} << 16 | uint32_t{pixels_[i + 1]} << 8 | pixels_[i + 2];
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// The largest difference in a single channel, from 0 to 255. For 0xB01C1C and 0xF8D0D0 the
// channels differ by 72, 180 and 180, so the result is 180.
int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (const int shift : {16, 8, 0}) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

struct WordColours {
    uint32_t text = 0;
    uint32_t background = kWhite;
};

// Within the word's box: the background is the commonest colour, the text the colour of the
// pixels farthest from it that most of those pixels share (the glyphs' solid middles).
std::optional<WordColours> coloursAt(const ColourRaster& raster, const WordBox& box) {
    // Boxes are in points, 72 to the inch: a yMin of 72 becomes pixel row 300.
    const double scale = kDpi / 72.0;
    std::map<uint32_t, int> counts;
    // The box is trimmed by two rows at the top and bottom and by a column at the left, so pixels
    // on its border do not count.
    for (int y = static_cast<int>(box.yMin * scale) + 2; y < static_cast<int>(box.yMax * scale) - 2;
         ++y) {
        for (int x = static_cast<int>(box.xMin * scale) + 1; x < static_cast<int>(box.xMax * scale);
             ++x) {
            if (x >= 0 && y >= 0 && x < raster.width() && y < raster.height())
                ++counts[raster.at(x, y)];
        }
    }
    // Happens when the trimmed box has no pixel on the page, for example when it is too flat or
    // lies outside it.
    if (counts.empty())
        return std::nullopt;
    WordColours found;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        // The map runs in ascending colour order and the comparison is strict, so the lower colour
        // value wins a tie.
        if (n > most) {
            most = n;
            found.background = colour;
        }
    }
    int farthest = 0;
    for (const auto& [colour, n] : counts)
        farthest = std::max(farthest, channelDistance(colour, found.background));
    int best = 0;
    for (const auto& [colour, n] : counts) {
        // Smoothed glyph edges lie between text and background, so the band of 24 keeps them out.
        // Black on white has a farthest distance of 255, and colours at 231 or more compete by
        // pixel count. In a box of one colour farthest is 0, and text comes out equal to
        // background.
        if (channelDistance(colour, found.background) >= farthest - 24 && n > best) {
            best = n;
            found.text = colour;
        }
    }
    return found;
}

struct Word {
    const char* word;
    uint32_t text;
    uint32_t background = kWhite;
};

struct PdfCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string input;
    std::vector<std::string> texts;  // lines of pdftotext's text, as printed
    std::vector<Word> words;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const PdfCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalColoursPdf : public ::testing::TestWithParam<PdfCase> {};

TEST_P(TerminalColoursPdf, PrintsTheVisibleTextInItsColours) {
    const PdfCase& c = GetParam();
    TempFolder folder;
    folder.write("in.txt", c.input);
    const RunResult r = runQuilletPrint(
        {"--ansi", "-o", "out.pdf", "-q", "--size", "14", "--title", "", "in.txt"}, folder.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pdf = folder / "out.pdf";
    const std::string text = pdfText(pdf);
    for (const std::string& line : c.texts)
        EXPECT_NE(text.find(line), std::string::npos) << "\"" << line << "\" not in\n" << text;
    // Cases whose escape is meant to stay visible are recognised by these words in their input. A
    // new case containing either word, even inside a longer one, skips the check below.
    const bool escapesExpected =
        c.input.find("broken") != std::string::npos || c.input.find("lone") != std::string::npos;
    if (!escapesExpected) {
        // U+2190 is the left arrow, the symbol that the escape byte 0x1B prints as.
        EXPECT_EQ(text.find("\u2190"), std::string::npos) << "an escape printed:\n" << text;
    }
    const ColourRaster raster(pdf, folder / "page");
    ASSERT_FALSE(raster.empty());
    for (const Word& w : c.words) {
        SCOPED_TRACE(w.word);
        const std::optional<WordBox> box = pdfWordBox(pdf, w.word);
        ASSERT_TRUE(box.has_value()) << "no word \"" << w.word << "\" in\n" << text;
        const std::optional<WordColours> colours = coloursAt(raster, *box);
        ASSERT_TRUE(colours.has_value());
        // The text gets the wider tolerance because coloursAt already accepts any colour within 24
        // of the farthest. The background is simply the commonest colour and has to match more
        // closely.
        EXPECT_LE(channelDistance(colours->text, w.text), 24) << std::hex << colours->text;
        EXPECT_LE(channelDistance(colours->background, w.background), 8)
            << std::hex << colours->background;
    }
}

// Expected colours are 0xRRGGBB. Index 21 is 16 + 5 in the 256-colour cube, full blue, and
// 200;40;120 is C8 28 78. The colon form has an empty colour space field before 0:110:60. In
// NestedAttributesAndResets, 22 ends bold but not the colour, so "clay" stays red like "brick".
INSTANTIATE_TEST_SUITE_P(
    Inputs, TerminalColoursPdf,
    ::testing::Values(
        PdfCase{"EightColours",
                "\x1b[31mcrimson\x1b[0m plain \x1b[32mverdant\x1b[m\n",
                {"crimson plain verdant"},
                {{"crimson", 0xB01C1C}, {"plain", 0x000000}, {"verdant", 0x1A7F1A}}},
        PdfCase{"BrightYellowDarkened", "\x1b[93mlemon\x1b[0m\n", {"lemon"}, {{"lemon", 0x9E7C00}}},
        PdfCase{"Indexed256", "\x1b[38;5;21mcobalt\x1b[0m\n", {"cobalt"}, {{"cobalt", 0x0000FF}}},
        PdfCase{"TrueColourBothForms",
                "\x1b[38;2;200;40;120mraspberry\x1b[0m and \x1b[38:2::0:110:60mforest\x1b[0m\n",
                {"raspberry and forest"},
                {{"raspberry", 0xC82878}, {"forest", 0x006E3C}, {"and", 0x000000}}},
        PdfCase{"LightBackground",
                "\x1b[41;30mwarning\x1b[0m calm\n",
                {"warning calm"},
                {{"warning", 0x000000, 0xF8D0D0}, {"calm", 0x000000}}},
        PdfCase{"InverseIsALightBox",
                "\x1b[7mselected\x1b[27m rest\n",
                {"selected rest"},
                {{"selected", 0x000000, 0xD0D0D0}, {"rest", 0x000000}}},
        PdfCase{"NestedAttributesAndResets",
                "\x1b[1;34mocean \x1b[31mbrick\x1b[22m clay\x1b[0m soil\n",
                {"ocean brick clay soil"},
                {{"ocean", 0x1A48B8}, {"brick", 0xB01C1C}, {"clay", 0xB01C1C}, {"soil", 0}}},
        PdfCase{"ColourCarriedOverALineEnd",
                "\x1b[35mfirst\nsecond\x1b[0m third\n",
                {"first", "second third"},
                {{"first", 0x9B1E9B}, {"second", 0x9B1E9B}, {"third", 0x000000}}},
        PdfCase{"CursorMovesLeftOut",
                "\x1b[2K\x1b[1Gprogress\x1b[3A\x1b[?25l done\x1b(B\x1b[m\n",
                {"progress done"},
                {{"progress", 0x000000}}},
        PdfCase{"HyperlinksAndTitlesLeftOut",
                "\x1b]0;window title\x07\x1b]8;;https://example.org/\x1b\\anchor\x1b]8;;\x1b\\ "
                "text\n",
                {"anchor text"},
                {{"anchor", 0x000000}}},
        PdfCase{"BrokenEscapePrintsAsToday",
                "\x1b[32mlime\x1b[0m broken\x1b[31\n",
                {"lime broken\u2190[31"},
                {{"broken\u2190[31", 0x000000}, {"lime", 0x1A7F1A}}},
        PdfCase{"LoneEscapePrintsAsToday", "lone\x1b\n", {"lone\u2190"}, {}}),
    [](const ::testing::TestParamInfo<PdfCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillet::testing
