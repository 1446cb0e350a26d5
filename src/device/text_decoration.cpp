/*
 * Scales a font's decoration metrics, given in em, by the height of the character box to get
 * strokes and the outline pen width in unrounded page units.
 */
#include "device/text_decoration.h"

namespace quillet {
namespace {

double emHeight(SIZEF charBox) {
    return static_cast<double>(charBox.cy) / 65536.0;
}

}  // namespace

DecorationStrokes decorationStrokes(uint16_t fsSelection, const DecorationMetrics& metrics,
                                    SIZEF charBox, double x, double baseline, double width) {
    DecorationStrokes result;
    // A run without positive width gets no strokes, whatever its attributes.
    if (width <= 0)
        return result;
    const double em = emHeight(charBox);
    auto add = [&](double positionEm, double thicknessEm) {
        // The two slots suffice because each attribute adds at most one stroke. At em 1000 and
        // baseline 500, position -0.1 puts the centre at 400.
        result.strokes[result.count++] = {x, x + width, baseline + positionEm * em,
                                          thicknessEm * em};
    };
    if ((fsSelection & FATTR_SEL_UNDERSCORE) != 0)
        add(metrics.underlinePositionEm, metrics.underlineThicknessEm);
    if ((fsSelection & FATTR_SEL_STRIKEOUT) != 0)
        add(metrics.strikeoutPositionEm, metrics.strikeoutThicknessEm);
    return result;
}

double outlinePenWidth(const DecorationMetrics& metrics, SIZEF charBox) {
    return metrics.underlineThicknessEm * 0.5 * emHeight(charBox);
}

}  // namespace quillet
