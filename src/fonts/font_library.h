// Fonts for measuring and drawing: a FATTRS resolved through fontconfig, design advances read
// with FreeType. Faces are loaded once and kept.
//
// Not thread-safe: one FontLibrary serves one thread at a time. Construction is cheap (no
// face is opened until first asked for), so every job makes its own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "device/glyph_metrics.h"
#include "fonts/face_store.h"
#include "fonts/font_match_cache.h"
#include "fonts/logical_font.h"
#include "fonts/text_shaper.h"

namespace quillet {

class FontLibrary : public GlyphMetrics {
public:
    FontLibrary() = default;
    // Resolves fonts through cache, shared with the program's other libraries, so that a run
    // checks the cache file against the font configuration once, not once per job.
    explicit FontLibrary(std::shared_ptr<FontMatchCache> cache) : cache_(std::move(cache)) {}
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    double advanceEm(const FATTRS& font, char32_t codePoint) override;
    double descenderEm(const FATTRS& font) override;
    DecorationMetrics decorationMetrics(const FATTRS& font) override;

    // The resolved font of a FATTRS; the reference stays valid as long as the library.
    LogicalFont& font(const FATTRS& attrs);

    const FaceSlot& faceSlot(uint32_t slot) { return store_.slot(slot); }

    // Shapes a line that needs it (see shaping_need.h) with the faces of font.
    void shape(LogicalFont& font, std::u32string_view text, ShapedText& out,
               bool rightToLeft = false) {
        shaper_.shape(font, text, out, rightToLeft);
    }

private:
    FaceStore store_;
    std::shared_ptr<FontMatchCache> cache_ =
        std::make_shared<FontMatchCache>(FontMatchCache::defaultFolder());
    TextShaper shaper_{store_};
    std::map<std::string, std::unique_ptr<LogicalFont>> fonts_;
    // The font asked for last: a run of characters asks for the same one again and again.
    FATTRS lastAttrs_{};
    LogicalFont* last_ = nullptr;
};

}  // namespace quillet
