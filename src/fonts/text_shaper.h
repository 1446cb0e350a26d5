// Shaping of lines that need it (see shaping_need.h): right-to-left runs found with FriBidi,
// each run of one direction, script and face shaped with HarfBuzz in the context of its whole
// line, and the runs put in visual order. Glyphs keep the index of the first character of
// their cluster, so a line is only ever cut between clusters and its text stays in order.
//
// Not thread-safe: a FontLibrary's shaper serves its job's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/unique_handle.h"
#include "fonts/face_store.h"
#include "fonts/logical_font.h"

struct hb_font_t;
struct hb_buffer_t;

namespace quillet {

// Defined beside the shaper, so that this header needs no HarfBuzz header.
void releaseHbFont(hb_font_t* font);
void releaseHbBuffer(hb_buffer_t* buffer);
using HbFontPtr = UniqueHandle<hb_font_t, releaseHbFont>;
using HbBufferPtr = UniqueHandle<hb_buffer_t, releaseHbBuffer>;

struct ShapedGlyph {
    uint32_t slot = 0;        // FaceStore slot that draws it
    uint32_t glyphIndex = 0;  // 0: no installed face has the cluster's character
    uint32_t cluster = 0;     // index in the text of the first character of its cluster
    double advanceEm = 0.0;
    double xOffsetEm = 0.0;
    double yOffsetEm = 0.0;
};

// Glyphs of one face and direction, adjacent in the line's logical text.
struct ShapedRun {
    uint32_t slot = 0;
    bool rightToLeft = false;
    uint32_t start = 0, end = 0;  // the characters it covers, in logical order
    std::size_t firstGlyph = 0, glyphCount = 0;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;  // left to right on the page
    std::vector<ShapedRun> runs;      // left to right on the page
};

class TextShaper {
public:
    explicit TextShaper(FaceStore& store);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // rightToLeft: the line is a right-to-left paragraph (else left to right).
    void shape(LogicalFont& font, std::u32string_view text, ShapedText& out,
               bool rightToLeft = false);

private:
    struct Item {
        uint32_t slot;
        uint32_t script;
        uint8_t level;
        uint32_t start, end;
    };
    hb_font_t* hbFont(uint32_t slot);
    void itemize(LogicalFont& font, std::u32string_view text, bool rightToLeft);
    void shapeItem(const Item& item, std::u32string_view text, ShapedText& out);

    FaceStore& store_;
    std::vector<HbFontPtr> fonts_;  // by slot
    std::vector<bool> fontTried_;
    HbBufferPtr buffer_;
    // Scratch reused between lines.
    std::vector<uint8_t> levels_;
    std::vector<uint32_t> slots_;
    std::vector<Item> items_;
};

// Whether text's first strong character is right to left (Hebrew, Arabic, ...), as the
// bidirectional algorithm finds a paragraph's direction; false when it has none.
bool startsRightToLeft(std::u32string_view text);

// Per-character advances of shaped text (a cluster's whole advance on its first character,
// zero on the rest), scaled by em, and which characters start a cluster.
void clusterAdvances(const ShapedText& shaped, std::size_t length, double em,
                     std::vector<double>& advances, std::vector<uint8_t>& starts);

}  // namespace quillet
