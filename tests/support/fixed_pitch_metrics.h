// A font whose every character advances by the same amount: known widths for tests.
#pragma once

#include "device/glyph_metrics.h"

namespace quillet {

class FixedPitchMetrics : public GlyphMetrics {
public:
    explicit FixedPitchMetrics(double advance = 0.6, double descender = 0.2,
                               DecorationMetrics decoration = {})
        : advance_(advance), descender_(descender), decoration_(decoration) {}
    double advanceEm(const FATTRS&, char32_t) override { return advance_; }
    double descenderEm(const FATTRS&) override { return descender_; }
    DecorationMetrics decorationMetrics(const FATTRS&) override { return decoration_; }

private:
    double advance_;
    double descender_;
    DecorationMetrics decoration_;
};

}  // namespace quillet
