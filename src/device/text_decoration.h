// The strokes that underscore and strikeout add to a run of text. Attributes never change
// what text measures: the strokes span the run's measured width. Every device computes them
// here, so all draw them alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/glyph_metrics.h"
#include "device/gpi_types.h"

namespace quillet {

// One horizontal stroke in page units: from xLeft to xRight, centred on yCentre.
struct DecorationStroke {
    double xLeft = 0;
    double xRight = 0;
    double yCentre = 0;
    double thickness = 0;
    bool operator==(const DecorationStroke&) const = default;
};

struct DecorationStrokes {
    std::array<DecorationStroke, 2> strokes{};
    std::size_t count = 0;
    const DecorationStroke* begin() const { return strokes.data(); }
    const DecorationStroke* end() const { return strokes.data() + count; }
};

// The underline (FATTR_SEL_UNDERSCORE) and strikeout (FATTR_SEL_STRIKEOUT) strokes, in that
// order, of a run drawn from x on baseline that measured width page units, at charBox.
DecorationStrokes decorationStrokes(uint16_t fsSelection, const DecorationMetrics& metrics,
                                    SIZEF charBox, double x, double baseline, double width);

// The pen width of outlined glyphs (FATTR_SEL_OUTLINE) at charBox: half the font's
// underline thickness, so the outline is as heavy as the face's own strokes suggest.
double outlinePenWidth(const DecorationMetrics& metrics, SIZEF charBox);

}  // namespace quillet
