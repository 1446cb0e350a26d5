#include "render/frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/int_clamp.h"

namespace quillet {
namespace {

void tracePath(PresentationSpace& ps, const std::array<POINTL, 5>& outline) {
    ps.beginPath();
    ps.polyLine(outline);
    ps.endPath();
}

}  // namespace

void drawFrame(PresentationSpace& ps, int32_t xLeft, int32_t yBottom, int32_t xRight, int32_t yTop,
               int32_t lineWidth, int shaded) {
    const SIZEL page = ps.queryPageSize();
    ps.setLineEnd(LINEEND_SQUARE);

    // The outer half of the line must stay on the page.
    const auto halfWidth = static_cast<int64_t>(std::ceil(lineWidth * 0.5));
    if (xLeft < halfWidth)
        xLeft = saturateToInt32(halfWidth);
    if (yBottom < halfWidth)
        yBottom = saturateToInt32(halfWidth);
    if (xRight > page.cx - halfWidth)
        xRight = saturateToInt32(page.cx - halfWidth);
    if (yTop > page.cy - halfWidth)
        yTop = saturateToInt32(page.cy - halfWidth);

    // One open polyline back to its start: the square ends meet at the first corner.
    const std::array<POINTL, 5> outline = {POINTL{xLeft, yBottom}, POINTL{xLeft, yTop},
                                           POINTL{xRight, yTop}, POINTL{xRight, yBottom},
                                           POINTL{xLeft, yBottom}};
    ps.move(outline[0]);
    ps.setLineWidthGeom(lineWidth);

    if (shaded != 0) {
        ps.setAreaColor(CLR_PALEGRAY);
        tracePath(ps, outline);
        ps.fillPath();
        ps.setAreaColor(CLR_BLACK);
    }
    tracePath(ps, outline);
    ps.strokePath();
}

}  // namespace quillet
