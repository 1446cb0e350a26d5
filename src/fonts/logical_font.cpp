#include "fonts/logical_font.h"

#include <string_view>

namespace quillet {
namespace {

// Advance and descender used only when no installed face loads: text still lays out.
constexpr double kNoFaceAdvanceEm = 0.6;
constexpr double kNoFaceDescenderEm = 0.2;

FcPatternPtr makeRequestPattern(const FontRequest& request) {
    FcPatternPtr pattern(FcPatternCreate());
    if (!request.family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(request.family.c_str()));
    }
    if (request.bold)
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (request.italic) {
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    } else if (request.oblique) {
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_OBLIQUE);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Monospaced faces with wide characters (CJK) are "dual" width, and some of them carry no
// spacing at all in fontconfig; their family names still say Mono.
bool isMonospaced(const FcPattern* pattern) {
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) == FcResultMatch &&
        spacing >= FC_DUAL)
        return true;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string_view name(reinterpret_cast<const char*>(family));
        if (name.find("Mono") != std::string_view::npos)
            return true;
    }
    return false;
}

bool isMonospacedFace(const FaceSlot& slot, const FcPattern* match) {
    return FT_IS_FIXED_WIDTH(slot.face.get()) || isMonospaced(match);
}

}  // namespace

LogicalFont::LogicalFont(FaceStore& store, const FontRequest& request, FontMatchCache* cache)
    : store_(store), words_(request) {
    if (cache != nullptr) {
        const FcPatternPtr stored = cache->find(request);
        if (stored)
            primary_ = store_.slotFor(stored.get());
        if (primary_) {
            monospaced_ = isMonospacedFace(store_.slot(*primary_), stored.get());
            return;
        }
    }
    const FcPatternPtr match = freshMatch();
    if (match)
        primary_ = store_.slotFor(match.get());
    if (primary_) {
        monospaced_ = isMonospacedFace(store_.slot(*primary_), match.get());
        if (cache != nullptr)
            cache->store(request, match.get());
    }
}

FcPatternPtr LogicalFont::freshMatch() {
    FcResult result = FcResultNoMatch;
    return FcPatternPtr(FcFontMatch(nullptr, requestPattern(), &result));
}

FcPattern* LogicalFont::requestPattern() {
    if (!request_)
        request_ = makeRequestPattern(words_);
    return request_.get();
}

const FaceSlot* LogicalFont::primaryFace() const {
    return primary_ ? &store_.slot(*primary_) : nullptr;
}

DecorationMetrics LogicalFont::decorationMetrics() const {
    return primary_ ? store_.slot(*primary_).decoration : DecorationMetrics{};
}

double LogicalFont::descenderEm() const {
    return primary_ ? store_.slot(*primary_).descenderEm : kNoFaceDescenderEm;
}

const GlyphChoice& LogicalFont::rememberedGlyph(char32_t cp) {
    if (cp < latin_.size()) {
        if (!latinKnown_[cp]) {
            latin_[cp] = choose(cp);
            latinKnown_[cp] = true;
        }
        return latin_[cp];
    }
    if (const auto it = others_.find(cp); it != others_.end())
        return it->second;
    return others_.emplace(cp, choose(cp)).first->second;
}

GlyphChoice LogicalFont::choose(char32_t cp) {
    if (!primary_)
        return GlyphChoice{0, 0, kNoFaceAdvanceEm};
    if (auto own = fromSlot(*primary_, cp))
        return *own;
    if (auto other = fromFallbacks(cp))
        return *other;
    // No installed face has it: the primary face's missing-glyph box, with its advance.
    return GlyphChoice{*primary_, 0, store_.advanceEm(*primary_, 0)};
}

std::optional<GlyphChoice> LogicalFont::fromSlot(uint32_t slot, char32_t cp) {
    const FT_UInt index = FT_Get_Char_Index(store_.slot(slot).face.get(), cp);
    if (index == 0)
        return std::nullopt;
    return GlyphChoice{slot, index, store_.advanceEm(slot, index)};
}

std::optional<GlyphChoice> LogicalFont::fromFallbacks(char32_t cp) {
    if (!fallbacksSorted_) {
        // Sorted once per font: later misses only walk the list and its character sets.
        // Untrimmed, so that a face of the wanted kind with the same coverage as one of the
        // other kind before it (monospaced CJK after proportional CJK) stays in the list.
        FcResult result = FcResultNoMatch;
        fallbacks_.reset(FcFontSort(nullptr, requestPattern(), FcFalse, nullptr, &result));
        fallbacksSorted_ = true;
    }
    if (!fallbacks_)
        return std::nullopt;
    // Two walks down fontconfig's order: faces of the primary face's kind, then any face.
    for (const bool sameKindOnly : {true, false}) {
        for (int i = 0; i < fallbacks_->nfont; ++i) {
            const FcPattern* candidate = fallbacks_->fonts[i];
            if (sameKindOnly && isMonospaced(candidate) != monospaced_)
                continue;
            if (auto found = fromCandidate(candidate, cp))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<GlyphChoice> LogicalFont::fromCandidate(const FcPattern* candidate, char32_t cp) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, cp))
        return std::nullopt;
    const FcPatternPtr prepared(
        FcFontRenderPrepare(nullptr, requestPattern(), const_cast<FcPattern*>(candidate)));
    if (!prepared)
        return std::nullopt;
    const auto slot = store_.slotFor(prepared.get());
    if (!slot)
        return std::nullopt;
    return fromSlot(*slot, cp);
}

}  // namespace quillet

// Sanitizer builds only: fontconfig loses a few bytes once, while it parses its configuration
// on the first request above. The library has no frame pointers, so the leak's stack ends
// inside it and can only be matched by the library's name; our own fontconfig objects are
// all held by the owners in font_handles.h. Defined here so that every program that asks
// fontconfig for a font links it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
