// Font metrics in em units, shared by every device so that all measure text alike.
#pragma once

#include "records/records.h"

namespace quillet {

// Where a font puts its underline and strikeout strokes: the centre of each stroke above
// the baseline (negative below it) and its thickness, in em.
struct DecorationMetrics {
    double underlinePositionEm = -0.1;
    double underlineThicknessEm = 0.05;
    double strikeoutPositionEm = 0.25;
    double strikeoutThicknessEm = 0.05;
    bool operator==(const DecorationMetrics&) const = default;
};

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Design advance of one code point divided by units per em (no hinting, no kerning).
    virtual double advanceEm(const FATTRS& font, char32_t codePoint) = 0;
    // Depth of the font's descender below the baseline, in em (positive).
    virtual double descenderEm(const FATTRS& font) = 0;
    // The font's own underline and strikeout; typical values when it gives none.
    virtual DecorationMetrics decorationMetrics(const FATTRS&) { return {}; }
};

}  // namespace quillet
