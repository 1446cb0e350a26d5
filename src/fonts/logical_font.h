// One FATTRS resolved to installed faces: its primary face and, per code point, a fallback
// face that has the glyph when the primary one lacks it. A fallback of the primary face's
// kind (monospaced or proportional) is taken before one of the other kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "fonts/face_store.h"
#include "fonts/font_match_cache.h"
#include "fonts/font_request.h"

namespace quillet {

struct GlyphChoice {
    uint32_t slot = 0;        // FaceStore slot that draws the glyph
    uint32_t glyphIndex = 0;  // 0 is the face's "missing glyph" box
    double advanceEm = 0.0;
};

class LogicalFont {
public:
    // With a cache, a stored match names the primary face without asking fontconfig, whose
    // configuration is then loaded only when a character needs a fallback face.
    LogicalFont(FaceStore& store, const FontRequest& request, FontMatchCache* cache = nullptr);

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
    FcPatternPtr freshMatch();
    FcPattern* requestPattern();
    const GlyphChoice& rememberedGlyph(char32_t cp);
    GlyphChoice choose(char32_t cp);
    std::optional<GlyphChoice> fromSlot(uint32_t slot, char32_t cp);
    std::optional<GlyphChoice> fromFallbacks(char32_t cp);
    std::optional<GlyphChoice> fromCandidate(const FcPattern* candidate, char32_t cp);

    FaceStore& store_;
    FontRequest words_;
    FcPatternPtr request_;  // made on first use: it loads fontconfig's configuration
    std::optional<uint32_t> primary_;
    bool monospaced_ = false;  // the primary face's kind, which fallbacks should share
    FcFontSetPtr fallbacks_;
    bool fallbacksSorted_ = false;
    std::array<GlyphChoice, 256> latin_{};
    std::array<bool, 256> latinKnown_{};
    std::unordered_map<char32_t, GlyphChoice> others_;
};

}  // namespace quillet
