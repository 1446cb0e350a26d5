/*
 * Draws the left, centre and right blocks of a title or bottom field and reports whether two of
 * them collide. drawInfoField parses the layout's specification, fills in the variables and passes
 * the blocks in turn to drawBlock, which sets font, box and alignment on the shared presentation
 * space. The overlap test uses the spans drawBlock returns, so it runs after the drawing and holds
 * back no text.
 */
#include "fields/field_renderer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/int_clamp.h"
#include "device/text_codec.h"
#include "fields/field_spec.h"

namespace quillet {
namespace {

constexpr int32_t kNormalFont = 3;
constexpr int32_t kBoldFont = 2;

struct FieldStyle {
    int32_t lcid;
    FIXED box;
    int32_t textBottom;  // above the band's bottom edge
};

struct SizeSetStyles {
    FieldStyle bold;
    FieldStyle normal;
};

constexpr SizeSetStyles kLarge = {{kBoldFont, charBoxForPoints(15), 50},
                                  {kNormalFont, charBoxForPoints(13), 75}};
constexpr SizeSetStyles kSmall = {{kBoldFont, charBoxForPoints(10), 36},
                                  {kNormalFont, charBoxForPoints(9), 53}};

const FieldStyle& styleFor(FieldSizeSet sizeSet, bool bold) {
    const SizeSetStyles& styles = sizeSet == FieldSizeSet::large ? kLarge : kSmall;
    return bold ? styles.bold : styles.normal;
}

// Where a drawn block lies across the band, in page units; empty for an empty block.
struct BlockSpan {
    int64_t from = 0;
    int64_t to = 0;
    bool empty() const { return to <= from; }
};

// Selects the style and alignment even for an empty block, so the space is left as a
// drawn block would leave it; an empty block only skips the drawing.
BlockSpan drawBlock(PresentationSpace& ps, const FieldStyle& style, int32_t x, int32_t baseY,
                    int32_t alignment, const std::string& text) {
    ps.setCharSet(style.lcid);
    ps.setCharBox({style.box, style.box});
    // Added in 64 bits and clamped, so a base near the int32 limit cannot wrap round.
    const POINTL point{x, saturateToInt32(int64_t{baseY} + style.textBottom)};
    ps.setTextAlignment(alignment, TA_BOTTOM);
    if (text.empty())
        return {};
    const std::u32string line = decodeLine(text);
    const TextBox box = ps.queryTextBox(line);
    const int64_t width = int64_t{box[TXTBOX_BOTTOMRIGHT].x} - box[TXTBOX_TOPLEFT].x;
    ps.charStringAt(point, line);
    // The span follows from the alignment: centred at 10000 with width 3001, it runs from 8500 to
    // 11501.
    const int64_t from = alignment == TA_LEFT     ? x
                         : alignment == TA_CENTER ? x - width / 2
                                                  : x - width;
    return {from, from + width};
}

// Spans are half open, so blocks that merely touch, such as 100 to 200 and 200 to 300, do not
// overlap.
bool overlap(const BlockSpan& a, const BlockSpan& b) {
    return !a.empty() && !b.empty() && a.from < b.to && b.from < a.to;
}

FieldBlocks expandedBlocks(const JobLayout& layout, const FieldContext& context, FieldKind kind) {
    FieldBlocks blocks =
        parseFieldSpec(kind == FieldKind::title ? layout.titleSpec : layout.bottomSpec);
    // Variables are expanded after the split into blocks, so a comma or brace in a variable's
    // value cannot start or end a block.
    expandBlockVariables(blocks.leftText, context);
    expandBlockVariables(blocks.centreText, context);
    expandBlockVariables(blocks.rightText, context);
    return blocks;
}

}  // namespace

bool drawInfoField(PresentationSpace& ps, const JobLayout& layout, const FieldContext& context,
                   FieldKind kind, FieldSizeSet sizeSet, int32_t leftX, int32_t baseY,
                   int32_t rightX) {
    // Both fonts must exist under their ids before drawBlock selects one with setCharSet.
    ps.createLogFont(kNormalFont, makeOutlineFattrs("Helvetica"));
    ps.createLogFont(kBoldFont, makeOutlineFattrs("Helvetica Bold"));
    const FieldBlocks blocks = expandedBlocks(layout, context, kind);

    // On even pages with alternate margins the outer texts change places; each position
    // keeps its own style.
    const bool exchange = layout.alternateMargins && context.page % 2 == 0;
    // Only the texts are exchanged: on page 2, L{A},r{B} draws B at the left in bold and A at the
    // right in the normal face.
    const std::string& atLeft = exchange ? blocks.rightText : blocks.leftText;
    const std::string& atRight = exchange ? blocks.leftText : blocks.rightText;
    // The difference is taken in 64 bits because two int32 edges can lie further apart than int32
    // holds.
    const auto centreX = static_cast<int32_t>(leftX + (int64_t{rightX} - leftX) / 2);

    const BlockSpan left =
        drawBlock(ps, styleFor(sizeSet, blocks.leftBold), leftX, baseY, TA_LEFT, atLeft);
    const BlockSpan centre = drawBlock(ps, styleFor(sizeSet, blocks.centreBold), centreX, baseY,
                                       TA_CENTER, blocks.centreText);
    const BlockSpan right =
        drawBlock(ps, styleFor(sizeSet, blocks.rightBold), rightX, baseY, TA_RIGHT, atRight);
    // Left and right are compared as well, since they can meet while the centre block is empty.
    return overlap(left, centre) || overlap(centre, right) || overlap(left, right);
}

}  // namespace quillet
