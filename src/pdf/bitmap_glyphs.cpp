/*
 * Draws glyphs that exist only as colour bitmaps by turning each into a PDF image object with a
 * soft mask. The first request for a slot and glyph converts the pixels, writes two objects into
 * the file and caches the placement, while later requests read the cache. Resource numbers are
 * positions in one list of object numbers, which is also what the resource dictionary text is
 * built from, so an instance serves a single output file.
 */
#include "pdf/bitmap_glyphs.h"

#include "fonts/face_facts.h"
#include "pdf/pdf_numbers.h"

#include <algorithm>

namespace quillet {

bool BitmapGlyphs::bitmapOnly(const FaceSlot& slot) {
    return hasOnlyColourBitmaps(slot);
}

std::optional<GlyphImage> BitmapGlyphs::image(const FaceSlot& slot, uint32_t slotNumber,
                                              uint32_t glyph, PdfFile& file) {
    const auto key = std::make_pair(slotNumber, glyph);
    if (const auto it = images_.find(key); it != images_.end())
        return it->second;
    // The empty entry goes in before the lookup, so a glyph without a bitmap is remembered too and
    // not looked up again.
    std::optional<GlyphImage>& made = images_[key];
    const std::optional<ColourGlyphBitmap> found = colourGlyphBitmap(slot, glyph);
    if (!found)
        return made;
    const ColourGlyphBitmap& bitmap = *found;
    // Premultiplied BGRA to plain RGB and a separate alpha mask.
    std::string rgb, alpha;
    rgb.reserve(std::size_t{bitmap.width} * bitmap.rows * 3);
    alpha.reserve(std::size_t{bitmap.width} * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // The offset is signed, so a negative pitch steps backwards through memory.
        const unsigned char* p = bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col, p += 4) {
            const unsigned a = p[3];
            // Reads BGRA as R, G, B and divides the alpha out: a stored 64 under alpha 128 gives
            // 64 * 255 / 128 = 127. Alpha 0 would divide by zero, and the cap keeps a channel
            // above its alpha within a byte.
            for (const int channel : {2, 1, 0})
                rgb += static_cast<char>(a == 0 ? 0 : std::min(255u, p[channel] * 255u / a));
            alpha += static_cast<char>(a);
        }
    }
    const std::string size =
        " /Width " + std::to_string(bitmap.width) + " /Height " + std::to_string(bitmap.rows);
    const uint32_t mask = file.reserve();
    file.deflatedStream(mask,
                        " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray "
                        "/BitsPerComponent 8" +
                            size,
                        alpha);
    const uint32_t picture = file.reserve();
    file.deflatedStream(picture,
                        " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB "
                        "/BitsPerComponent 8 /Interpolate true /SMask " +
                            std::to_string(mask) + " 0 R" + size,
                        rgb);
    const double ppem = bitmap.ppem;
    GlyphImage image;
    // Taken before the push below, so the number is the index this picture is about to get.
    image.resource = static_cast<uint32_t>(objects_.size());
    image.left = bitmap.left / ppem;
    // Rows become a double before the subtraction so the result can go below the baseline: top
    // 100, 128 rows and ppem 128 give -28 / 128 = -0.21875 em.
    image.bottom = (bitmap.top - static_cast<double>(bitmap.rows)) / ppem;
    image.width = bitmap.width / ppem;
    image.height = bitmap.rows / ppem;
    objects_.push_back(picture);
    made = image;
    return made;
}

std::string BitmapGlyphs::resourceEntries() const {
    std::string entries;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        entries += "/I";
        appendPdfInteger(entries, static_cast<int64_t>(i));
        entries += ' ';
        appendPdfInteger(entries, objects_[i]);
        entries += " 0 R ";
    }
    return entries;
}

}  // namespace quillet
