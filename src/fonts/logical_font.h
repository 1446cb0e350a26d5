// One FATTRS resolved to installed faces: its primary face and, per code point, a fallback
// face that has the glyph when the primary one lacks it. A fallback of the primary face's
// kind (monospaced or proportional) is taken before one of the other kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "fonts/face_store.h"
#include "fonts/font_request.h"

namespace quillet {

struct GlyphChoice {
    uint32_t slot = 0;        // FaceStore slot that draws the glyph
    uint32_t glyphIndex = 0;  // 0 is the face's "missing glyph" box
    double advanceEm = 0.0;
};

class LogicalFont {
public:
    LogicalFont(FaceStore& store, const FontRequest& request);

    // False when no installed face could be loaded for the request at all.
    bool usable() const { return primary_.has_value(); }
    const FaceSlot* primaryFace() const;

    // The face and glyph that show code point cp, chosen once and remembered.
    const GlyphChoice& glyph(char32_t cp) {
        if (cp < latin_.size() && latinKnown_[cp])
            return latin_[cp];
        return rememberedGlyph(cp);
    }

    double descenderEm() const;
    DecorationMetrics decorationMetrics() const;

private:
    const GlyphChoice& rememberedGlyph(char32_t cp);
    GlyphChoice choose(char32_t cp);
    std::optional<GlyphChoice> fromSlot(uint32_t slot, char32_t cp);
    std::optional<GlyphChoice> fromFallbacks(char32_t cp);
    std::optional<GlyphChoice> fromCandidate(const FcPattern* candidate, char32_t cp);

    FaceStore& store_;
    FcPatternPtr request_;
    std::optional<uint32_t> primary_;
    bool monospaced_ = false;  // the primary face's kind, which fallbacks should share
    FcFontSetPtr fallbacks_;
    bool fallbacksSorted_ = false;
    std::array<GlyphChoice, 256> latin_{};
    std::array<bool, 256> latinKnown_{};
    std::unordered_map<char32_t, GlyphChoice> others_;
};

}  // namespace quillet
