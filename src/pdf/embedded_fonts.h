// The fonts a streamed PDF uses: one composite font (Identity-H, glyph ids as character
// codes) per face slot, with the glyphs drawn noted as pages go out, and at the end of the
// document each face subset to those glyphs, its widths and a ToUnicode map written.
// A face of tens of thousands of glyphs (CJK) is embedded as several fonts instead, each
// holding the next few glyphs drawn, so that subsetting one needs memory for a few glyphs
// however many the document uses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fonts/font_library.h"
#include "pdf/pdf_file.h"

namespace quillet {

class EmbeddedFonts {
public:
    explicit EmbeddedFonts(FontLibrary& fonts) : fonts_(fonts) {}

    // The number of the font resource (/F<n>) that draws glyph of slot; its objects are
    // reserved in file the first time.
    uint32_t resourceFor(uint32_t slot, uint32_t glyph, PdfFile& file);

    // A glyph drawn with resource font, standing for text (empty: none known).
    void noteGlyph(uint32_t font, uint32_t glyph, std::u32string_view text) {
        Font& f = fonts_used_[font];
        if (glyph < f.seen.size() && f.seen[glyph])
            return;
        remember(f, glyph, text);
    }

    // Like noteGlyph; false when the glyph already stands for other text, which the caller
    // then gives as the text of the marks instead.
    bool noteGlyphFor(uint32_t font, uint32_t glyph, std::u32string_view text);

    // Whether every glyph drawn has a text in its font's ToUnicode map (a glyph of a cluster
    // of several, whose text its marked content gives, has none).
    bool everyGlyphMapped() const;

    // "/F0 12 0 R /F1 18 0 R ..." for a resource dictionary.
    std::string resourceEntries() const;

    // Writes every font used; the reason of the first one that could not be subset, else
    // empty (that font is then named without its program, so viewers substitute one).
    std::string writeAll(PdfFile& file);

private:
    struct Font {
        uint32_t slot = 0;
        uint32_t object = 0;  // the Type0 font
        std::vector<bool> seen;
        std::map<uint32_t, std::u32string> glyphs;  // id -> text it stands for
    };
    // The fonts of one face slot: one, or for a large face the parts its glyphs are
    // spread over, the last one still taking glyphs.
    struct SlotFonts {
        std::vector<uint32_t> parts;
        bool inParts = false;
        uint32_t glyphsInLastPart = 0;
        std::vector<uint16_t> partOfGlyph;  // by glyph id: 1 + index in parts, 0 none yet
    };
    uint32_t addFont(uint32_t slot, PdfFile& file);
    uint32_t partFor(SlotFonts& fonts, uint32_t slot, uint32_t glyph, PdfFile& file);
    void remember(Font& font, uint32_t glyph, std::u32string_view text);
    std::string writeFont(PdfFile& file, const Font& font);

    FontLibrary& fonts_;
    std::vector<Font> fonts_used_;
    std::vector<SlotFonts> bySlot_;
};

}  // namespace quillet
