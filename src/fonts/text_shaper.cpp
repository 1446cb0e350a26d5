#include "fonts/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "fonts/harfbuzz_handles.h"

namespace quillet {
namespace {

bool isScriptNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// Characters that belong to the cluster before them and should come from its face: marks,
// joiners, variation selectors, emoji modifiers and tags.
bool joinsPrevious(char32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            break;
    }
    return cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0000 && cp <= 0xE01EF);
}

// Paragraph direction left to right unless the line is asked to run right to left: the
// renderer lays a line number out apart, so it stays on the left either way.
void bidiLevels(std::u32string_view text, bool rightToLeft, std::vector<uint8_t>& levels) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> out(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    levels.assign(text.size(), rightToLeft ? 1 : 0);
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            out.data()) == 0)
        return;
    for (std::size_t i = 0; i < text.size(); ++i)
        levels[i] = static_cast<uint8_t>(out[i]);
}

}  // namespace

void releaseHbFont(hb_font_t* font) {
    hb_font_destroy(font);
}
void releaseHbBuffer(hb_buffer_t* buffer) {
    hb_buffer_destroy(buffer);
}

TextShaper::TextShaper(FaceStore& store) : store_(store), buffer_(hb_buffer_create()) {}
TextShaper::~TextShaper() = default;

// HarfBuzz reads the same font file with its own OpenType code, at the font's design size:
// positions come in font units, as the metrics of the unshaped path do.
hb_font_t* TextShaper::hbFont(uint32_t slot) {
    if (slot >= fonts_.size()) {
        fonts_.resize(slot + 1);
        fontTried_.resize(slot + 1, false);
    }
    if (!fontTried_[slot]) {
        fontTried_[slot] = true;
        const FcPattern* pattern = store_.slot(slot).pattern.get();
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
            return nullptr;
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
        const HbBlobPtr blob(hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file)));
        if (!blob)
            return nullptr;
        const HbFacePtr face(hb_face_create(blob.get(), static_cast<unsigned>(index)));
        fonts_[slot].reset(hb_font_create(face.get()));
    }
    return fonts_[slot].get();
}

// Splits the line where the face, the script or the bidi level changes.
void TextShaper::itemize(LogicalFont& font, std::u32string_view text, bool rightToLeft) {
    bidiLevels(text, rightToLeft, levels_);
    items_.clear();
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Neutral characters take the script of the strong one before them, or the first after.
    std::vector<uint32_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (!isScriptNeutral(script))
            current = script;
        scripts[i] = current;
    }
    const auto firstStrong = std::find_if(scripts.begin(), scripts.end(), [](uint32_t s) {
        return !isScriptNeutral(static_cast<hb_script_t>(s));
    });
    if (firstStrong != scripts.end())
        std::fill(scripts.begin(), firstStrong, *firstStrong);

    slots_.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        slots_[i] = font.glyph(text[i]).slot;
        if (i == 0 || !joinsPrevious(text[i]) || slots_[i] == slots_[i - 1])
            continue;
        // A mark or joiner comes from its base's face where that face has it (or no face
        // does); otherwise the base moves to the mark's face when that one has the base, so
        // the pair is still shaped together.
        const FT_Face previous = store_.slot(slots_[i - 1]).face.get();
        if (FT_Get_Char_Index(previous, text[i]) != 0 || font.glyph(text[i]).glyphIndex == 0 ||
            text[i] == 0x200D || text[i] == 0x200C) {
            slots_[i] = slots_[i - 1];
            continue;
        }
        std::size_t base = i - 1;
        while (base > 0 && joinsPrevious(text[base]))
            --base;
        const FT_Face markFace = store_.slot(slots_[i]).face.get();
        if (FT_Get_Char_Index(markFace, text[base]) != 0) {
            for (std::size_t k = base; k < i; ++k)
                slots_[k] = slots_[i];
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<uint32_t>(i);
        if (!items_.empty() && items_.back().slot == slots_[i] &&
            items_.back().script == scripts[i] && items_.back().level == levels_[i]) {
            items_.back().end = at + 1;
        } else {
            items_.push_back({slots_[i], scripts[i], levels_[i], at, at + 1});
        }
    }
}

void TextShaper::shapeItem(const Item& item, std::u32string_view text, ShapedText& out) {
    ShapedRun run;
    run.slot = item.slot;
    run.rightToLeft = (item.level & 1) != 0;
    run.start = item.start;
    run.end = item.end;
    run.firstGlyph = out.glyphs.size();
    hb_font_t* font = hbFont(item.slot);
    hb_buffer_t* buffer = buffer_.get();
    hb_buffer_clear_contents(buffer);
    // The whole line is the context, so letters join across face and script changes.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), item.start,
                        static_cast<int>(item.end - item.start));
    hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(item.script));
    hb_buffer_guess_segment_properties(buffer);
    const double unitsPerEm = store_.slot(item.slot).unitsPerEm;
    if (font == nullptr) {
        // HarfBuzz cannot read the face: one glyph per character, as the unshaped path.
        const FT_Face face = store_.slot(item.slot).face.get();
        for (uint32_t i = item.start; i < item.end; ++i) {
            const uint32_t glyph = FT_Get_Char_Index(face, text[i]);
            out.glyphs.push_back({item.slot, glyph, i, store_.advanceEm(item.slot, glyph)});
        }
        if (run.rightToLeft)
            std::reverse(out.glyphs.begin() + static_cast<std::ptrdiff_t>(run.firstGlyph),
                         out.glyphs.end());
    } else {
        hb_shape(font, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned int i = 0; i < count; ++i) {
            out.glyphs.push_back({item.slot, infos[i].codepoint, infos[i].cluster,
                                  positions[i].x_advance / unitsPerEm,
                                  positions[i].x_offset / unitsPerEm,
                                  positions[i].y_offset / unitsPerEm});
        }
    }
    run.glyphCount = out.glyphs.size() - run.firstGlyph;
    out.runs.push_back(run);
}

void TextShaper::shape(LogicalFont& font, std::u32string_view text, ShapedText& out,
                       bool rightToLeft) {
    out.glyphs.clear();
    out.runs.clear();
    if (text.empty() || !font.usable())
        return;
    itemize(font, text, rightToLeft);
    // Visual order of the items (rule L2): from the highest level down to the lowest odd
    // one, every sequence of items at that level or above is reversed.
    std::vector<std::size_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    uint8_t highest = 0, lowestOdd = 255;
    for (const Item& item : items_) {
        highest = std::max(highest, item.level);
        if ((item.level & 1) != 0)
            lowestOdd = std::min(lowestOdd, item.level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (items_[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && items_[order[j]].level >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    for (const std::size_t index : order)
        shapeItem(items_[index], text, out);
}

bool startsRightToLeft(std::u32string_view text) {
    // No right-to-left character lies below U+0590: most lines are answered without FriBidi.
    char32_t highest = 0;
    for (const char32_t c : text)
        highest = std::max(highest, c);
    if (highest < 0x0590)
        return false;
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()),
                           static_cast<FriBidiStrIndex>(text.size()), types.data());
    return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(text.size())) ==
           FRIBIDI_PAR_RTL;
}

void clusterAdvances(const ShapedText& shaped, std::size_t length, double em,
                     std::vector<double>& advances, std::vector<uint8_t>& starts) {
    advances.assign(length, 0.0);
    starts.assign(length, 0);
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        if (glyph.cluster >= length)
            continue;
        advances[glyph.cluster] += glyph.advanceEm * em;
        starts[glyph.cluster] = 1;
    }
}

}  // namespace quillet
