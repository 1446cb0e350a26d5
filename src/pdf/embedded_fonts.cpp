#include "pdf/embedded_fonts.h"

#include <hb-subset.h>
#include <hb.h>

#include "base/translation.h"
#include "fonts/face_facts.h"
#include "fonts/harfbuzz_handles.h"
#include "pdf/pdf_numbers.h"

namespace quillet {
namespace {

using HbSubsetInputPtr = UniqueHandle<hb_subset_input_t, hb_subset_input_destroy>;

// Objects of one font, reserved together: the Type0 font first.
constexpr uint32_t kObjectsPerFont = 5;
constexpr uint32_t kCidFontOffset = 1, kDescriptorOffset = 2, kProgramOffset = 3,
                   kToUnicodeOffset = 4;
// bfchar entries per block, the most a CMap block may hold.
constexpr std::size_t kCMapBlock = 100;
// A face of more glyphs than any alphabetic one (CJK faces have tens of thousands) is
// embedded in parts of so many glyphs: the subsetter's memory grows with the glyphs it is
// given, and with the spread of the file it reads for them. Parts of 128 keep a CJK job's
// peak within a few hundred KB whatever its length; each part boundary on a line costs a
// font change in the page's text.
constexpr long kGlyphsOfAPartedFace = 16384;
constexpr uint32_t kGlyphsPerPart = 128;

struct FontProgram {
    std::string bytes;
    bool compactFontFormat = false;  // outlines in a CFF table, not glyf
    bool bareCidFont = false;        // bytes are that CFF table alone, its glyphs keyed by CID
};

constexpr hb_tag_t kLayoutTables[] = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
    HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
    HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('k', 'e', 'r', 'x')};

// Whether the face's outlines are a CID-keyed CFF whose CIDs are its glyph ids, for every
// glyph drawn: a reader then finds each glyph by its id without the ids being kept.
bool glyphIdsAreCids(const FaceSlot& slot, const std::map<uint32_t, std::u32string>& glyphs) {
    if (!isCidKeyed(slot))
        return false;
    for (const auto& [glyph, text] : glyphs) {
        if (!cidIsGlyphId(slot, glyph))
            return false;
    }
    return true;
}

// The face cut down to the glyphs drawn, so that the ids the pages use still name them:
// glyph ids kept, or for a CID-keyed CFF face whose CIDs are its glyph ids, the glyphs
// renumbered and the CFF table alone embedded, its glyphs found by CID. Without the ids
// kept, a subset of a face of 65,535 glyphs does not carry an empty entry for each one
// (a third of the program) nor the subsetter's bookkeeping for them. Empty when the face
// cannot be read or subset.
FontProgram subsetProgram(const FaceSlot& slot, const std::map<uint32_t, std::u32string>& glyphs) {
    FontProgram program;
    const FaceFile file = faceFileOf(slot);
    const HbBlobPtr blob(hb_blob_create_from_file_or_fail(file.path.c_str()));
    if (!blob)
        return program;
    const HbFacePtr face(hb_face_create(blob.get(), static_cast<unsigned>(file.index)));
    constexpr hb_tag_t kCff = HB_TAG('C', 'F', 'F', ' ');
    const HbBlobPtr cff(hb_face_reference_table(face.get(), kCff));
    program.compactFontFormat = hb_blob_get_length(cff.get()) > 0;
    program.bareCidFont = program.compactFontFormat && glyphIdsAreCids(slot, glyphs);
    const HbSubsetInputPtr input(hb_subset_input_create_or_fail());
    if (!input)
        return program;
    hb_set_t* wanted = hb_subset_input_glyph_set(input.get());
    hb_set_add(wanted, 0);
    for (const auto& [glyph, text] : glyphs)
        hb_set_add(wanted, glyph);
    // Without subroutines the subsetter keeps each glyph's program flat instead of parsing
    // and renumbering the subroutines it calls: for a large CJK face that saves a fifth of
    // the job's peak memory, and the embedded program comes out about the same size.
    unsigned flags = HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_DESUBROUTINIZE;
    if (!program.bareCidFont)
        flags |= HB_SUBSET_FLAGS_RETAIN_GIDS;
    hb_subset_input_set_flags(input.get(), flags);
    // A PDF reader draws the glyph ids it is given and takes widths from the font
    // dictionary: the layout tables are dead weight, and closing over them is most of the
    // subsetter's time.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : kLayoutTables)
        hb_set_add(dropped, tag);
    const HbFacePtr subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return program;
    const HbBlobPtr bytes(program.bareCidFont ? hb_face_reference_table(subset.get(), kCff)
                                              : hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    program.bytes.assign(data, length);
    return program;
}

// The face's PostScript name, reduced to the characters a PDF name takes unescaped.
std::string postscriptName(const FaceSlot& slot) {
    const std::string raw = postscriptNameOf(slot);
    std::string clean;
    for (const char c : raw) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            clean += c;
    }
    return clean.empty() ? "Font" : clean;
}

// Six capitals that tell this subset from other subsets of the same face.
std::string subsetTag(uint32_t slot, const std::map<uint32_t, std::u32string>& glyphs) {
    uint64_t hash = 1469598103934665603ull ^ slot;
    for (const auto& [glyph, text] : glyphs)
        hash = (hash ^ glyph) * 1099511628211ull;
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag + '+';
}

double advanceOf(const FaceSlot& slot, int unitsPerEm, uint32_t glyph) {
    return static_cast<double>(designAdvance(slot, glyph)) * 1000.0 / unitsPerEm;
}

// /W: runs of consecutive ids, each "first [w w ...]".
std::string widthArray(const FaceSlot& slot, int unitsPerEm,
                       const std::map<uint32_t, std::u32string>& glyphs) {
    std::string w = "[";
    uint32_t next = 0;
    bool open = false;
    for (const auto& [glyph, text] : glyphs) {
        if (!open || glyph != next) {
            if (open)
                w += "]\n";
            appendPdfInteger(w, glyph);
            w += " [";
            open = true;
        } else {
            w += ' ';
        }
        appendPdfNumber(w, advanceOf(slot, unitsPerEm, glyph), 3);
        next = glyph + 1;
    }
    if (open)
        w += ']';
    w += ']';
    return w;
}

void appendUtf16(std::string& out, std::u32string_view text) {
    for (const char32_t c : text) {
        if (c < 0x10000) {
            appendHex4(out, static_cast<unsigned>(c));
        } else {
            appendHex4(out, 0xD800 + static_cast<unsigned>((c - 0x10000) >> 10));
            appendHex4(out, 0xDC00 + static_cast<unsigned>((c - 0x10000) & 0x3FF));
        }
    }
}

std::string toUnicodeMap(const std::map<uint32_t, std::u32string>& glyphs) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<uint32_t, const std::u32string*>> mapped;
    for (const auto& [glyph, text] : glyphs) {
        if (!text.empty())
            mapped.emplace_back(glyph, &text);
    }
    for (std::size_t i = 0; i < mapped.size(); i += kCMapBlock) {
        const std::size_t end = std::min(mapped.size(), i + kCMapBlock);
        appendPdfInteger(cmap, static_cast<int64_t>(end - i));
        cmap += " beginbfchar\n";
        for (std::size_t j = i; j < end; ++j) {
            cmap += '<';
            appendHex4(cmap, mapped[j].first);
            cmap += "> <";
            appendUtf16(cmap, *mapped[j].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

std::string descriptor(const FaceDesign& design, const std::string& name,
                       const FontProgram& program, uint32_t programObject) {
    const double scale = 1000.0 / design.unitsPerEm;
    int flags = 4;  // symbolic: glyphs are chosen by id, not by a standard encoding
    if (design.fixedWidth)
        flags |= 1;
    if (design.italic)
        flags |= 64;
    const double capHeight = design.capHeight;
    std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
    appendPdfInteger(d, flags);
    d += " /FontBBox [";
    for (const long v : {design.xMin, design.yMin, design.xMax, design.yMax}) {
        appendPdfInteger(d, static_cast<int64_t>(static_cast<double>(v) * scale));
        d += ' ';
    }
    d += "] /ItalicAngle ";
    d += (flags & 64) != 0 ? "-12" : "0";
    d += " /Ascent ";
    appendPdfInteger(d, static_cast<int64_t>(design.ascender * scale));
    d += " /Descent ";
    appendPdfInteger(d, static_cast<int64_t>(design.descender * scale));
    d += " /CapHeight ";
    appendPdfInteger(d, static_cast<int64_t>(capHeight * scale));
    d += " /StemV 80";
    if (!program.bytes.empty()) {
        d += program.compactFontFormat ? " /FontFile3 " : " /FontFile2 ";
        appendPdfInteger(d, programObject);
        d += " 0 R";
    }
    d += " >>";
    return d;
}

}  // namespace

uint32_t EmbeddedFonts::resourceFor(uint32_t slot, uint32_t glyph, PdfFile& file) {
    if (slot >= bySlot_.size())
        bySlot_.resize(slot + 1);
    SlotFonts& fonts = bySlot_[slot];
    if (fonts.parts.empty()) {
        const long glyphs = faceDesignOf(fonts_.faceSlot(slot)).glyphCount;
        fonts.inParts = glyphs > kGlyphsOfAPartedFace;
        if (fonts.inParts)
            fonts.partOfGlyph.resize(static_cast<std::size_t>(glyphs));
        fonts.parts.push_back(addFont(slot, file));
    }
    return fonts.inParts ? partFor(fonts, slot, glyph, file) : fonts.parts.front();
}

// The part that holds glyph, else the last one while it has room, else a new one.
uint32_t EmbeddedFonts::partFor(SlotFonts& fonts, uint32_t slot, uint32_t glyph, PdfFile& file) {
    if (glyph >= fonts.partOfGlyph.size())  // an id past the face's count: none should come
        fonts.partOfGlyph.resize(glyph + 1);
    uint16_t& part = fonts.partOfGlyph[glyph];
    if (part == 0) {
        if (fonts.glyphsInLastPart == kGlyphsPerPart) {
            fonts.parts.push_back(addFont(slot, file));
            fonts.glyphsInLastPart = 0;
        }
        ++fonts.glyphsInLastPart;
        part = static_cast<uint16_t>(fonts.parts.size());
    }
    return fonts.parts[part - 1u];
}

uint32_t EmbeddedFonts::addFont(uint32_t slot, PdfFile& file) {
    Font font;
    font.slot = slot;
    font.object = file.reserve();
    for (uint32_t i = 1; i < kObjectsPerFont; ++i)
        file.reserve();
    fonts_used_.push_back(std::move(font));
    return static_cast<uint32_t>(fonts_used_.size() - 1);
}

void EmbeddedFonts::remember(Font& font, uint32_t glyph, std::u32string_view text) {
    if (glyph >= font.seen.size())
        font.seen.resize(glyph + 1);
    font.seen[glyph] = true;
    font.glyphs.emplace(glyph, text);
}

bool EmbeddedFonts::noteGlyphFor(uint32_t font, uint32_t glyph, std::u32string_view text) {
    Font& f = fonts_used_[font];
    if (glyph >= f.seen.size() || !f.seen[glyph]) {
        remember(f, glyph, text);
        return true;
    }
    return f.glyphs[glyph] == text;
}

bool EmbeddedFonts::everyGlyphMapped() const {
    for (const Font& font : fonts_used_) {
        for (const auto& [glyph, text] : font.glyphs) {
            if (text.empty())
                return false;
        }
    }
    return true;
}

std::string EmbeddedFonts::resourceEntries() const {
    std::string entries;
    for (std::size_t i = 0; i < fonts_used_.size(); ++i) {
        entries += "/F";
        appendPdfInteger(entries, static_cast<int64_t>(i));
        entries += ' ';
        appendPdfInteger(entries, fonts_used_[i].object);
        entries += " 0 R ";
    }
    return entries;
}

std::string EmbeddedFonts::writeAll(PdfFile& file) {
    std::string firstFailure;
    for (const Font& font : fonts_used_) {
        std::string failure = writeFont(file, font);
        if (firstFailure.empty())
            firstFailure = std::move(failure);
    }
    return firstFailure;
}

std::string EmbeddedFonts::writeFont(PdfFile& file, const Font& font) {
    const FaceSlot& slot = fonts_.faceSlot(font.slot);
    const FaceDesign design = faceDesignOf(slot);
    const FontProgram program = subsetProgram(slot, font.glyphs);
    const std::string name = subsetTag(font.slot, font.glyphs) + postscriptName(slot);
    const uint32_t cidFont = font.object + kCidFontOffset;
    const uint32_t programObject = font.object + kProgramOffset;
    const uint32_t toUnicode = font.object + kToUnicodeOffset;

    file.object(font.object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                 " /Encoding /Identity-H /DescendantFonts [" +
                                 std::to_string(cidFont) + " 0 R] /ToUnicode " +
                                 std::to_string(toUnicode) + " 0 R >>");
    std::string cid = "<< /Type /Font /Subtype ";
    cid += program.compactFontFormat ? "/CIDFontType0" : "/CIDFontType2";
    cid += " /BaseFont /" + name +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
           " /FontDescriptor " +
           std::to_string(font.object + kDescriptorOffset) + " 0 R /W " +
           widthArray(slot, design.unitsPerEm, font.glyphs);
    if (!program.compactFontFormat)
        cid += " /CIDToGIDMap /Identity";
    cid += " >>";
    file.object(cidFont, cid);
    file.object(font.object + kDescriptorOffset, descriptor(design, name, program, programObject));
    if (program.bytes.empty()) {
        file.object(programObject, "null");
    } else if (program.compactFontFormat) {
        file.deflatedStream(
            programObject, program.bareCidFont ? " /Subtype /CIDFontType0C" : " /Subtype /OpenType",
            program.bytes);
    } else {
        file.deflatedStream(programObject, " /Length1 " + std::to_string(program.bytes.size()),
                            program.bytes);
    }
    file.deflatedStream(toUnicode, "", toUnicodeMap(font.glyphs));
    if (program.bytes.empty())
        return formatted(_("the font %1 could not be embedded"), {slot.family});
    return {};
}

}  // namespace quillet
