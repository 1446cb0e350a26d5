/*
 * Answers questions about one font slot from two sources: the Fontconfig pattern tells where the
 * face lies and what styling was asked to be synthesised, the FreeType face gives its metrics,
 * names, CIDs and pictures. The functions are independent of each other and keep no state here.
 * Colour bitmap loading is the exception to plain reading: it changes the face's selected size and
 * its glyph slot.
 */
#include "fonts/face_facts.h"

#include FT_ADVANCES_H
#include FT_CID_H
#include FT_TRUETYPE_TABLES_H

namespace quillet {

FaceFile faceFileOf(const FaceSlot& slot) {
    FaceFile file;
    FcChar8* path = nullptr;
    FcPatternGetInteger(slot.pattern.get(), FC_INDEX, 0, &file.index);
    if (FcPatternGetString(slot.pattern.get(), FC_FILE, 0, &path) == FcResultMatch &&
        path != nullptr)
        file.path = reinterpret_cast<const char*>(path);
    return file;
}

FaceDesign faceDesignOf(const FaceSlot& slot) {
    const FT_Face face = slot.face.get();
    FaceDesign design;
    design.unitsPerEm = face->units_per_EM;
    design.ascender = face->ascender;
    design.descender = face->descender;
    // The ascender stands in for the cap height when the OS/2 table is absent, is older than
    // version 2, which introduced that field, or holds no positive value. FreeType marks a missing
    // table with version 0xFFFF.
    design.capHeight = face->ascender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version >= 2 && os2->version != 0xFFFF && os2->sCapHeight > 0)
        design.capHeight = os2->sCapHeight;
    design.xMin = face->bbox.xMin;
    design.yMin = face->bbox.yMin;
    design.xMax = face->bbox.xMax;
    design.yMax = face->bbox.yMax;
    design.glyphCount = face->num_glyphs;
    design.fixedWidth = FT_IS_FIXED_WIDTH(face);
    design.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return design;
}

std::string postscriptNameOf(const FaceSlot& slot) {
    const FT_Face face = slot.face.get();
    const char* name = FT_Get_Postscript_Name(face);
    return name != nullptr ? name : (face->family_name ? face->family_name : "Font");
}

long designAdvance(const FaceSlot& slot, uint32_t glyph) {
    FT_Fixed advance = 0;
    // Unscaled loading gives the advance in font units, to be read against unitsPerEm, whatever
    // size is selected on the face.
    FT_Get_Advance(slot.face.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance);
    return advance;
}

bool isCidKeyed(const FaceSlot& slot) {
    FT_Bool cidKeyed = 0;
    // FreeType returns 0 for success, so a face whose format has no CID support counts as not
    // CID-keyed.
    return FT_Get_CID_Is_Internally_CID_Keyed(slot.face.get(), &cidKeyed) == 0 && cidKeyed != 0;
}

bool cidIsGlyphId(const FaceSlot& slot, uint32_t glyph) {
    FT_UInt cid = 0;
    return FT_Get_CID_From_Glyph_Index(slot.face.get(), glyph, &cid) == 0 && cid == glyph;
}

SyntheticStyle syntheticStyleOf(const FaceSlot& slot) {
    SyntheticStyle style;
    const FcPattern* pattern = slot.pattern.get();
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        style.embolden = embolden == FcTrue;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr) {
        style.xx = matrix->xx;
        style.xy = matrix->xy;
        style.yx = matrix->yx;
        style.yy = matrix->yy;
    }
    return style;
}

bool hasOnlyColourBitmaps(const FaceSlot& slot) {
    const FT_Face face = slot.face.get();
    // Scalable faces are excluded because a colour font may carry outlines as well.
    return FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face) && !FT_IS_SCALABLE(face);
}

// The pixels belong to the face's glyph slot: use or copy them before another glyph is loaded on
// this face. Blank glyphs and bitmaps that are not BGRA give nullopt.
std::optional<ColourGlyphBitmap> colourGlyphBitmap(const FaceSlot& slot, uint32_t glyph) {
    const FT_Face face = slot.face.get();
    // The largest strike gives the sharpest picture.
    int strike = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].y_ppem > face->available_sizes[strike].y_ppem)
            strike = i;
    }
    if (FT_Select_Size(face, strike) != 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0)
        return std::nullopt;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0)
        return std::nullopt;
    ColourGlyphBitmap image;
    image.pixels = bitmap.buffer;
    image.width = bitmap.width;
    image.rows = bitmap.rows;
    image.pitch = bitmap.pitch;
    image.left = face->glyph->bitmap_left;
    image.top = face->glyph->bitmap_top;
    // y_ppem is in 26.6 fixed point: 6976 / 64 gives 109 pixels per em.
    image.ppem = face->available_sizes[strike].y_ppem / 64.0;
    return image;
}

}  // namespace quillet
