// A font whose every character advances by the same amount: known widths for tests.
#pragma once

#include "device/glyph_metrics.h"

namespace quillet {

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
