// A long right-to-left line with marks, cut by measured width on the real device: the cut
// lands between clusters and follows the rule that the cluster reaching the width waits.
#include <gtest/gtest.h>

#include <hb.h>

#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "pdf/cairo_device.h"
#include "render/text_renderer.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

bool isMark(char32_t cp) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

TEST(ShapedCut, LongArabicLineIsCutOnAClusterBoundary) {
    // A verse with its vowel marks, four times: about 150 characters, a third of them marks.
    std::u32string verse =
        U"\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u0651\u064E\u0647\u0650 "
        U"\u0671\u0644\u0631\u0651\u064E\u062D\u0652\u0645\u064E\u0670\u0646\u0650 "
        U"\u0671\u0644\u0631\u0651\u064E\u062D\u0650\u064A\u0645\u0650 ";
    std::u32string line;
    for (int i = 0; i < 4; ++i)
        line += verse;
    TempFolder folder;
    const std::string path = folder.file("arabic.txt");
    writeWholeFile(path, encodeUtf8(line) + "\n");

    CairoDevice device(makeForm("A4", 210, 297, 5, 10, 205, 290), nullptr, nullptr);
    JobLayout options{};
    options.oneSided = 1;
    options.wrapLines = 1;
    JobFont fontinfo{};
    fontinfo.attrs = makeOutlineFattrs("Courier");
    fontinfo.pointSize = 10 << 16;
    const SIZEF box{charBoxForFixedSize(fontinfo.pointSize),
                    charBoxForFixedSize(fontinfo.pointSize)};

    int cutsInsideWords = 0;
    for (int32_t width = 2000; width <= 12000; width += 777) {
        SCOPED_TRACE(width);
        TextFlow flow;
        RenderContext ctx{device, options, fontinfo, flow};
        Expected<LineReader> reader = LineReader::open(path);
        ASSERT_TRUE(reader.ok()) << reader.error();
        // An area of one line: the first piece is placed, the rest carried.
        ASSERT_EQ(fillTextArea(ctx, 0, 9000, width, 10000, *reader, true), AreaOutcome::full);
        ASSERT_TRUE(flow.carryPending);
        const std::size_t placed = line.size() - flow.carry.size();
        ASSERT_GT(placed, 0u);
        EXPECT_EQ(line.substr(placed), flow.carry);
        EXPECT_FALSE(isMark(line[placed])) << "the rest starts with a mark";

        // The device's own cluster bounds and advances for the whole line.
        device.createLogFont(1, fontinfo.attrs);
        device.setCharSet(1);
        device.setCharBox(box);
        std::vector<uint8_t> starts;
        std::vector<double> advances;
        device.clusterStarts(line, starts);
        device.charAdvances(line, advances);
        EXPECT_EQ(starts[placed], 1);
        double sum = 0;
        for (std::size_t i = 0; i < placed; ++i)
            sum += advances[i];
        // Everything placed stays below the width; the cluster that follows reaches it.
        EXPECT_LT(sum, width);
        EXPECT_GE(sum + advances[placed], width);
        if (line[placed] != U' ' && line[placed - 1] != U' ')
            ++cutsInsideWords;
    }
    // Most widths cut inside a word, where letters and marks sit close.
    EXPECT_GT(cutsInsideWords, 5);
}

}  // namespace
}  // namespace quillet
