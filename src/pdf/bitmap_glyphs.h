// Glyphs of faces that have only colour bitmaps (emoji), which a PDF font cannot carry:
// each glyph becomes an image, written once and drawn wherever the glyph is. Like the cairo
// device, such glyphs carry no text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "fonts/face_store.h"
#include "pdf/pdf_file.h"

namespace quillet {

// Where a glyph's image sits, in em from the glyph's origin on the baseline.
struct GlyphImage {
    uint32_t resource = 0;  // /I<n>
    double left = 0, bottom = 0, width = 0, height = 0;
};

class BitmapGlyphs {
public:
    // True for a face without outlines, whose glyphs are colour bitmaps.
    static bool bitmapOnly(const FaceSlot& slot);

    // The image of a glyph, written into file the first time; nothing when the face gives
    // no colour bitmap for it.
    std::optional<GlyphImage> image(const FaceSlot& slot, uint32_t slotNumber, uint32_t glyph,
                                    PdfFile& file);

    // "/I0 40 0 R ..." for the resources' XObject dictionary.
    std::string resourceEntries() const;

private:
    std::map<std::pair<uint32_t, uint32_t>, std::optional<GlyphImage>> images_;
    std::vector<uint32_t> objects_;  // by resource number
};

}  // namespace quillet
