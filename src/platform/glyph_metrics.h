// Font metrics in em units, shared by every device so that all measure text alike.
#pragma once

#include "settings/records.h"

namespace quillet {

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Design advance of one code point divided by units per em (no hinting, no kerning).
    virtual double advanceEm(const FATTRS& font, char32_t codePoint) = 0;
    // Depth of the font's descender below the baseline, in em (positive).
    virtual double descenderEm(const FATTRS& font) = 0;
};

// Every character advances by the same amount: a font with known advances for tests.
class FixedPitchMetrics : public GlyphMetrics {
public:
    explicit FixedPitchMetrics(double advance = 0.6, double descender = 0.2)
        : advance_(advance), descender_(descender) {}
    double advanceEm(const FATTRS&, char32_t) override { return advance_; }
    double descenderEm(const FATTRS&) override { return descender_; }

private:
    double advance_;
    double descender_;
};

}  // namespace quillet
