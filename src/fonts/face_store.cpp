/*
 * Opens the font faces that fontconfig matches name and keeps each one with its measurements as
 * fractions of an em. slotFor builds a key from the match and returns the slot already stored
 * under it, or loads the file through FreeType, fills a new slot and appends it. Slots are not
 * removed or reordered, so a number from slotFor stays valid for the store's lifetime and is what
 * slot and advanceEm expect.
 */
#include "fonts/face_store.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace quillet {
namespace {

// fontconfig keeps ownership of the string it returns, so the text is copied. A missing property
// gives an empty string.
std::string patternString(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

// Files, face index and synthetic styling tell faces apart; two requests for the same
// face share one slot.
std::string faceKey(const FcPattern* match, const std::string& file, int index) {
    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    // Face 0 of a.ttf with synthetic bold gets the key "a.ttf#0+b", apart from the plain
    // "a.ttf#0".
    std::string key = file + '#' + std::to_string(index) + (embolden ? "+b" : "");
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr) {
        key += "+m" + std::to_string(matrix->xx) + ',' + std::to_string(matrix->xy) + ',' +
               std::to_string(matrix->yx) + ',' + std::to_string(matrix->yy);
    }
    return key;
}

// The face's underline (FreeType gives the stroke's centre) and its strikeout from the OS/2
// table (which gives the stroke's top); typical values for what a face leaves out.
DecorationMetrics decorationOf(FT_Face face) {
    DecorationMetrics metrics;
    const double unitsPerEm = face->units_per_EM;
    if (face->underline_thickness > 0) {
        metrics.underlinePositionEm = face->underline_position / unitsPerEm;
        metrics.underlineThicknessEm = face->underline_thickness / unitsPerEm;
    }
    // Has to come after the underline is read and before the OS/2 table: a face without strikeout
    // data then gets its underline's thickness.
    metrics.strikeoutThicknessEm = metrics.underlineThicknessEm;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType sets version 0xFFFF when the font has no OS/2 table.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        metrics.strikeoutThicknessEm = os2->yStrikeoutSize / unitsPerEm;
        // Half the size is taken off to get from the top to the centre: top 300 and size 50 in
        // 1000 units per em give 0.275.
        metrics.strikeoutPositionEm =
            (os2->yStrikeoutPosition - os2->yStrikeoutSize / 2.0) / unitsPerEm;
    }
    return metrics;
}

}  // namespace

FaceStore::FaceStore() {
    // If FreeType fails to start, library_ stays empty, ready() is false and slotFor returns
    // nothing. library_ is declared before slots_, so the faces are closed before the library they
    // belong to.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        library_.reset(library);
}

std::optional<uint32_t> FaceStore::slotFor(const FcPattern* match) {
    if (!library_)
        return std::nullopt;
    const std::string file = patternString(match, FC_FILE);
    if (file.empty())
        return std::nullopt;
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const std::string key = faceKey(match, file, index);
    if (const auto it = slotByKey_.find(key); it != slotByKey_.end())
        return it->second;

    FT_Face raw = nullptr;
    if (FT_New_Face(library_.get(), file.c_str(), index, &raw) != 0)
        return std::nullopt;
    auto slot = std::make_unique<FaceSlot>();
    // The slot owns the face from here on, so the early returns below close it. They also store no
    // key, so a refused face is opened again at the next request.
    slot->face.reset(raw);
    if (FT_Select_Charmap(raw, FT_ENCODING_UNICODE) != 0)
        return std::nullopt;
    // Bitmap-only colour faces (emoji) report no units per em; their head table has them.
    FT_UShort unitsPerEm = raw->units_per_EM;
    if (unitsPerEm == 0) {
        if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(raw, FT_SFNT_HEAD)))
            unitsPerEm = head->Units_Per_EM;
    }
    if (unitsPerEm == 0)
        return std::nullopt;
    slot->pattern.reset(FcPatternDuplicate(match));
    slot->unitsPerEm = unitsPerEm;
    // FreeType gives the descender as negative below the baseline; the sign is turned so that -200
    // in 1000 units becomes 0.2.
    slot->descenderEm = -static_cast<double>(raw->descender) / slot->unitsPerEm;
    slot->decoration = decorationOf(raw);
    slot->family = patternString(match, FC_FAMILY);
    slot->style = patternString(match, FC_STYLE);
    // Taken before the push, so it is the index the new slot will have.
    const auto number = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::move(slot));
    slotByKey_.emplace(key, number);
    return number;
}

double FaceStore::advanceEm(uint32_t slotIndex, uint32_t glyphIndex) {
    FaceSlot& s = slot(slotIndex);
    FT_Fixed advance = 0;
    // With FT_LOAD_NO_SCALE the advance comes in font units: 1024 in a face of 2048 units per em
    // gives 0.5. A glyph whose advance can't be read counts as zero wide.
    if (FT_Get_Advance(s.face.get(), glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) !=
        0)
        return 0.0;
    return static_cast<double>(advance) / s.unitsPerEm;
}

}  // namespace quillet
