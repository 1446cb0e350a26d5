// What the PDF writer needs to know about a loaded face, asked here so that only this room
// calls FreeType and fontconfig.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fonts/face_store.h"

namespace quillet {

// The font file a face was loaded from; path empty when its pattern names none.
struct FaceFile {
    std::string path;
    int index = 0;  // of the face within a collection
};
FaceFile faceFileOf(const FaceSlot& slot);

// Design values in font units, as the face's tables give them.
struct FaceDesign {
    int unitsPerEm = 1000;
    long ascender = 0;
    long descender = 0;
    long capHeight = 0;  // from OS/2 version 2 on, else the ascender
    long xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    long glyphCount = 0;
    bool fixedWidth = false;
    bool italic = false;
};
FaceDesign faceDesignOf(const FaceSlot& slot);

// The face's PostScript name, else its family name, else "Font"; not cleaned up.
std::string postscriptNameOf(const FaceSlot& slot);

// Advance of a glyph in font units, unhinted.
long designAdvance(const FaceSlot& slot, uint32_t glyph);

// Whether the outlines are a CID-keyed CFF, and whether a glyph's CID is its glyph id.
bool isCidKeyed(const FaceSlot& slot);
bool cidIsGlyphId(const FaceSlot& slot, uint32_t glyph);

// The synthetic styles fontconfig asked for when it matched the face.
struct SyntheticStyle {
    double xx = 1, xy = 0, yx = 0, yy = 1;  // the slant matrix
    bool embolden = false;
};
SyntheticStyle syntheticStyleOf(const FaceSlot& slot);

// True for a face without outlines, whose glyphs are colour bitmaps (emoji).
bool hasOnlyColourBitmaps(const FaceSlot& slot);

// A glyph's colour bitmap from the face's largest strike: premultiplied BGRA rows, pitch
// bytes apart. The pixels belong to the face and last until it loads another glyph.
struct ColourGlyphBitmap {
    const unsigned char* pixels = nullptr;
    unsigned width = 0;
    unsigned rows = 0;
    int pitch = 0;
    int left = 0;  // from the origin, in pixels
    int top = 0;   // from the baseline up, in pixels
    double ppem = 0;
};
// Nothing when the face gives no colour bitmap for the glyph.
std::optional<ColourGlyphBitmap> colourGlyphBitmap(const FaceSlot& slot, uint32_t glyph);

}  // namespace quillet
