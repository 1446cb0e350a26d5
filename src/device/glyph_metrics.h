// Font metrics in em units, shared by every device so that all measure text alike.
#pragma once

#include "records/records.h"

namespace quillet {

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Design advance of one code point divided by units per em (no hinting, no kerning).
    virtual double advanceEm(const FATTRS& font, char32_t codePoint) = 0;
    // Depth of the font's descender below the baseline, in em (positive).
    virtual double descenderEm(const FATTRS& font) = 0;
};

}  // namespace quillet
