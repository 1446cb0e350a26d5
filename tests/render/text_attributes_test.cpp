// The body font's underscore, strikeout and outline bits: passed to the device unchanged,
// drawn as strokes of the font's own position and thickness, and never measured.
#include <gtest/gtest.h>

#include <vector>

#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// At 10 points the box is 351 page units; every character advances 0.5 em = 175.5 units.
constexpr int32_t kTenPoints = 10 << 16;
constexpr int32_t kTop = 10000;
constexpr int32_t kBottom = 5000;  // room for 14 lines
constexpr int32_t kWidth = 1755;   // ten characters
// A font with its underline 0.1 em below the baseline, 0.05 em thick, and its strikeout
// 0.3 em above it, 0.08 em thick.
const DecorationMetrics kDecoration{-0.1, 0.05, 0.3, 0.08};

struct Drawn {
    std::vector<std::string> calls;  // charStringAt and decorationStroke, in order
    std::vector<int64_t> fontSelections;
};

Drawn render(uint16_t fsSelection, const std::string& text, bool wrap) {
    TempFolder folder;
    writeWholeFile(folder.file("in.txt"), text);
    Expected<LineReader> reader = LineReader::open(folder.file("in.txt"));
    EXPECT_TRUE(reader.ok()) << reader.error();
    FixedPitchMetrics metrics{0.5, 0.2, kDecoration};
    RecordingDevice device{{20000, 28000}, metrics};
    JobLayout options{};
    options.oneSided = 1;
    options.wrapLines = wrap ? 1 : 0;
    JobFont fontinfo;
    fontinfo.attrs = makeOutlineFattrs("Courier");
    fontinfo.attrs.fsSelection = fsSelection;
    fontinfo.pointSize = kTenPoints;
    TextFlow flow;
    RenderContext ctx{device, options, fontinfo, flow};
    fillTextArea(ctx, 0, kBottom, kWidth, kTop, *reader, false);
    Drawn drawn;
    for (const RecordedCall& c : device.calls()) {
        if (c.op == "charStringAt" || c.op == "decorationStroke")
            drawn.calls.push_back(c.toString());
        if (c.op == "createLogFont")
            drawn.fontSelections.push_back(c.args[1]);
    }
    return drawn;
}

TEST(TextAttributes, ReachTheDeviceUnchangedAndStrokeEveryDrawnLine) {
    // Lines sit at y 9298 and 8947; with TA_BOTTOM the baseline is 0.2 em (70 units) above.
    // Underline centre: baseline - 35.1; strikeout centre: baseline + 105.3.
    const std::string text = "abcd\nabcdefghijklmno\n";
    struct Case {
        const char* name;
        uint16_t bits;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"plain", 0, {"charStringAt 0 9298 \"abcd\"", "charStringAt 0 8947 \"abcdefghi\""}},
        {"outline only",
         FATTR_SEL_OUTLINE,
         {"charStringAt 0 9298 \"abcd\"", "charStringAt 0 8947 \"abcdefghi\""}},
        {"underscore",
         FATTR_SEL_UNDERSCORE,
         {"charStringAt 0 9298 \"abcd\"", "decorationStroke 0 702 9333 18",
          "charStringAt 0 8947 \"abcdefghi\"", "decorationStroke 0 1579 8982 18"}},
        {"underscore and strikeout, bold",
         FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT | FATTR_SEL_BOLD,
         {"charStringAt 0 9298 \"abcd\"", "decorationStroke 0 702 9333 18",
          "decorationStroke 0 702 9473 28", "charStringAt 0 8947 \"abcdefghi\"",
          "decorationStroke 0 1579 8982 18", "decorationStroke 0 1579 9122 28"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = render(c.bits, text, false);
        EXPECT_EQ(drawn.calls, c.calls);
        ASSERT_FALSE(drawn.fontSelections.empty());
        for (const int64_t selection : drawn.fontSelections) {
            EXPECT_EQ(selection, c.bits);
        }
    }
}

// The attributes change nothing of the layout: the same lines break at the same places.
TEST(TextAttributes, LeaveMeasuringAndWrappingUnchanged) {
    const std::string text = "a line much longer than ten characters\nshort\n\nlast one here\n";
    auto texts = [&](uint16_t bits) {
        std::vector<std::string> drawn;
        for (const std::string& call : render(bits, text, true).calls) {
            if (call.starts_with("charStringAt"))
                drawn.push_back(call);
        }
        return drawn;
    };
    const std::vector<std::string> plain = texts(0);
    ASSERT_GT(plain.size(), 4u);
    for (const uint16_t bits :
         {FATTR_SEL_UNDERSCORE, FATTR_SEL_STRIKEOUT, FATTR_SEL_OUTLINE,
          uint16_t(FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT | FATTR_SEL_OUTLINE)}) {
        EXPECT_EQ(texts(bits), plain) << bits;
    }
}

}  // namespace
}  // namespace quillet
