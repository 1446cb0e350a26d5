// The print device that writes the PDF itself, page by page: each page's content is built
// in one reused buffer, deflated and written out when the page ends, so memory stays the
// same however long the document. Fonts are embedded at the end as subsets of the glyphs
// drawn, with their widths and a ToUnicode map, so the text stays selectable.
//
// Measures exactly as CairoDevice (both are MeasuringDevices) and draws the same marks: the
// cairo device stays as the reference the tests compare this one with.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/byte_sink.h"
#include "device/text_decoration.h"
#include "pdf/bitmap_glyphs.h"
#include "pdf/embedded_fonts.h"
#include "pdf/measuring_device.h"
#include "pdf/pdf_file.h"

namespace quillet {

class PdfDevice : public MeasuringDevice {
public:
    PdfDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
              std::function<std::unique_ptr<ByteSink>()> openSink);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // PresentationSpace
    void move(POINTL point) override;
    void beginPath() override;
    void polyLine(std::span<const POINTL> points) override;
    void fillPath() override;
    void strokePath() override;

    // DocumentFraming
    void startDocument(std::string_view name) override;
    void newFrame() override;
    void abortDocument() override;
    Expected<SpoolReceipt> endDocument() override;
    Status outputStatus() const override;
    void addOutlineEntry(std::string_view title) override;
    void addPageLink(RECTL area, int32_t targetPage) override;

private:
    bool readyToDraw() override { return ensurePage(); }
    void showGlyphRuns(std::u32string_view text, double x, double baseline,
                       double outlinePen) override;
    void showShapedRuns(std::u32string_view text, double x, double baseline,
                        double outlinePen) override;
    void drawDecorations(const DecorationStrokes& strokes) override;
    // Synthetic styles fontconfig asked for a face: a slant matrix and emboldening; read
    // once per slot, not once per line.
    struct SlotStyle {
        double xx = 1, xy = 0, yx = 0, yy = 1;
        bool embolden = false;
        bool known = false;
    };
    // What the page's graphics state holds, so an operator is written only on a change.
    struct PageState {
        uint32_t colour = 0x000000;  // fill and stroke, 0xRRGGBB
        double lineWidth = -1;
        int cap = -1, join = -1;
        bool inText = false;
        uint32_t font = UINT32_MAX;
        int renderMode = 0;
        bool drawn = false;  // anything painted on the page
    };

    bool ensurePage();
    void endPage();
    void finishDocument();
    void noteFailure(std::string reason);
    void closeOutput();

    void beginText();
    void endText();
    void setColour(uint32_t rgb);
    void setLineStyle(double width, int cap, int join);
    void setRenderMode(int mode);
    void useFont(uint32_t slot);
    void textMatrix(double x, double y, uint32_t slot);
    static std::u32string_view clusterText(const ShapedRun& run,
                                           std::span<const ShapedGlyph> glyphs, std::size_t group,
                                           std::u32string_view text);
    void showCluster(const ShapedRun& run, std::span<const ShapedGlyph> glyphs,
                     std::u32string_view chars, double& x, double baseline);
    void drawMissingBoxes(double baseline);
    bool isBitmapSlot(uint32_t slot);
    const SlotStyle& slotStyle(uint32_t slot);
    void writePageTree();
    void writeOutline(uint32_t outlines);
    void writeLinks();
    void drawGlyphImage(uint32_t slot, uint32_t glyph, double x, double baseline);
    void carryTextOfPicture(std::u32string_view chars, double x, double baseline);
    void appendPoint(POINTL point, const char* op);
    void closeReturnedSubpath();
    void paintPath(const char* op);

    std::function<std::unique_ptr<ByteSink>()> openSink_;

    // Document state.
    bool documentOpen_ = false;
    std::u32string documentName_;
    std::unique_ptr<ByteSink> sink_;
    std::unique_ptr<PdfFile> file_;
    std::unique_ptr<EmbeddedFonts> embedded_;
    std::unique_ptr<BitmapGlyphs> bitmaps_;
    std::vector<int8_t> bitmapSlot_;  // by slot: 1 colour bitmaps only, 0 outlines, -1 unknown
    std::vector<SlotStyle> slotStyles_;
    uint32_t catalog_ = 0, pageTree_ = 0, resources_ = 0;
    std::deque<uint32_t> pages_;  // in blocks: never copied to grow
    std::string failure_;
    std::set<char32_t> missing_;  // drawn as boxes in this document

    // Navigation, written at the end: pages are named by their place in pages_.
    struct OutlineEntry {
        std::u32string title;
        std::size_t page;
    };
    struct PageLink {
        double rect[4];  // in points on the page
        int32_t target;
        uint32_t object = 0;  // reserved when its page is written
    };
    std::vector<OutlineEntry> outline_;
    std::vector<PageLink> links_;
    std::size_t linksWritten_ = 0;  // links_ before this index belong to written pages

    // Page state.
    bool pageOpen_ = false;
    std::string content_;  // the page's operators, reused from page to page
    PageState state_;

    std::string path_;  // the job's open path, painted when filled or stroked
    bool pathHasPoint_ = false;
    POINTL subpathStart_{};
    POINTL pathPoint_{};

    struct MissingBox {
        double x, advance;
    };
    std::vector<MissingBox> boxes_;
    std::vector<uint32_t> glyphIds_;
};

}  // namespace quillet
