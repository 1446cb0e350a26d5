// The print device that writes the PDF itself, page by page: each page's content is built
// in one reused buffer, deflated and written out when the page ends, so memory stays the
// same however long the document. Fonts are embedded at the end as subsets of the glyphs
// drawn, with their widths and a ToUnicode map, so the text stays selectable.
//
// Measures exactly as CairoDevice (both are MeasuringDevices) and draws the same marks: the
// cairo device stays as the reference the tests compare this one with.
//
// A job that begins a file (beginFile) before the first page gets a tagged PDF: its structure
// marks become marked content and a structure tree (pdf_structure.h), and what is drawn stays
// exactly as untagged.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/byte_sink.h"
#include "device/text_decoration.h"
#include "pdf/bitmap_glyphs.h"
#include "pdf/embedded_fonts.h"
#include "pdf/measuring_device.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_structure.h"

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

    // Structure marks: the document is tagged once a file begins before its first page.
    void beginFile(std::u32string_view title, std::string_view lang) override;
    void beginSourceLine() override;
    void markLineText(const LineTextReading& reading) override;
    void addUndrawnText(std::u32string_view text) override;
    void markArtifact(ArtifactKind kind) override;
    void beginIndex() override;
    void markIndexText(IndexRole role, std::u32string_view reading,
                       std::u32string_view linkText) override;

    // DocumentFraming
    void startDocument(std::string_view name) override;
    void newFrame() override;
    void abortDocument() override;
    Expected<SpoolReceipt> endDocument() override;
    Status outputStatus() const override;
    void setJobThreads(int threads) override { jobThreads_ = threads; }
    void addOutlineEntry(std::string_view title) override;
    void addPageLink(RECTL area, int32_t targetPage) override;

private:
    bool readyToDraw() override { return ensurePage(); }
    void showGlyphRuns(std::u32string_view text, double x, double baseline,
                       double outlinePen) override;
    void showShapedRuns(std::u32string_view text, double x, double baseline,
                        double outlinePen) override;
    bool coversItsStands(std::u32string_view text, LogicalFont& font);
    void drawDecorations(const DecorationStrokes& strokes) override;
    // Synthetic styles fontconfig asked for a face: a slant matrix and emboldening; read
    // once per slot, not once per line.
    struct SlotStyle {
        double xx = 1, xy = 0, yx = 0, yy = 1;
        bool embolden = false;
        bool known = false;
        // The matrix's first four numbers as last written, for the character box they were for.
        double matrixWidth = -1, matrixHeight = -1;
        std::string matrixText;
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

    // What the content being drawn is marked as, in a tagged document.
    enum class Mark : uint8_t { none, layout, header, footer, line };
    bool tagging() const { return structure_ != nullptr; }
    bool markChanges() const;
    bool syncMark();
    void closeMark();
    bool prepareText();
    void openStand(std::u32string_view text);
    void closeStand();
    std::size_t nextMarkBoundary(std::size_t at) const;
    void markAt(std::size_t at);
    std::u32string readingText(std::u32string_view text) const;
    void writeTaggedCatalog(std::u32string_view title, bool universal, const std::string& isoDate,
                            const std::string& navigation);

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
    SlotStyle& slotStyle(uint32_t slot);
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
    int jobThreads_ = 1;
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
        uint32_t object = 0;        // reserved when its page is written (tagged: when added)
        int64_t structParent = -1;  // tagged: its key in the parent tree
        std::u32string contents;    // tagged: what it is, for a reader
    };
    std::vector<OutlineEntry> outline_;
    std::vector<PageLink> links_;
    std::size_t linksWritten_ = 0;  // links_ before this index belong to written pages

    // Tagging: the file asked for before the output opened, then the tree while it is.
    bool wantTags_ = false;
    std::u32string firstTitle_;
    std::string firstLanguage_;
    std::unique_ptr<StructureTree> structure_;
    std::u32string linkText_;   // describes the link of the index entry being drawn
    uint32_t pageObject_ = 0;   // reserved when the page opens
    Mark want_ = Mark::layout;  // what the next drawing is
    Mark open_ = Mark::none;    // the marked sequence open in the content
    bool openInText_ = false;   // begun inside the text object, so it ends before ET
    uint64_t lineSerial_ = 0;   // counts the lines begun
    uint64_t openSerial_ = 0;   // the line of the open line sequence
    bool newLineMark_ = false;  // the next line text starts a sequence of its own
    // Given with the next line sequence opened: shaped text in logical order, a tab.
    std::optional<std::u32string> lineActualText_;
    bool standOpen_ = false;         // a span with the text a tab's blanks stand for
    bool coveringShaped_ = false;    // a shaped line's text is given: later sequences add none
    bool marksOutsideText_ = false;  // sequences begin outside text objects (a shaped line)
    // The reading of the line's text being drawn: active from markLineText to markArtifact.
    bool reading_ = false;
    std::size_t readingPrefix_ = 0;
    std::vector<TextStand> readingStands_;
    std::size_t readingCursor_ = 0;  // characters drawn since markLineText
    std::size_t nextStand_ = 0;
    std::size_t standEnd_ = 0;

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
    // The operators that set each colour met so far: a listing in colours changes colour
    // several times a line, among a few colours.
    std::unordered_map<uint32_t, std::string> colourText_;
};

}  // namespace quillet
