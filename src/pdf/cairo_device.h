// The real print device: draws through cairo into a PDF document that streams into a byte
// sink. Page units are hundredths of a millimetre, origin at the lower-left corner of the
// form's printable area, y up; the PDF page is the whole form.
//
// The sink is opened only when the first page has something on it, so a document aborted
// before that writes nothing. Text is measured with FontLibrary's design advances and every
// glyph is placed at its measured position, so what is drawn is exactly what was measured.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/byte_sink.h"
#include "device/print_device.h"
#include "device/text_decoration.h"
#include "fonts/font_library.h"
#include "pdf/cairo_handles.h"
#include "pdf/measuring_device.h"

namespace quillet {

class CairoDevice : public MeasuringDevice {
public:
    CairoDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                std::function<std::unique_ptr<ByteSink>()> openSink);
    ~CairoDevice() override;
    CairoDevice(const CairoDevice&) = delete;

    CairoDevice& operator=(const CairoDevice&) = delete;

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

protected:
    // The surface the document's pages are drawn on, in points times unitsPerPoint(): a PDF
    // stream into the sink here. False, with the failure noted, when it cannot be made.
    virtual bool openSurface(double widthPt, double heightPt);
    // The page drawn so far is done and the next one starts blank.
    virtual void showPage();
    // The document's bytes are all written: where they went, or why they did not.
    virtual Expected<SpoolReceipt> finishOutput();
    // Opens the surface for the document's first page; false on a failure.
    bool ensureOutput();
    void noteFailure(std::string reason);
    bool documentOpen() const { return documentOpen_; }
    const HCINFO& form() const { return form_; }

    CairoSurfacePtr surface_;
    CairoContextPtr cr_;
    double unitsPerPoint_ = 1.0;

private:
    // Where the path's last subpath began, and whether a line was drawn from there: an
    // outline that returns to its start is closed before stroking, as the PDF device does.
    POINTL subpathStart_{};
    bool subpathHasLine_ = false;

    bool readyToDraw() override { return ensureOutput(); }
    void showGlyphRuns(std::u32string_view text, double x, double baseline,
                       double outlinePen) override;
    void showShapedRuns(std::u32string_view text, double x, double baseline,
                        double outlinePen) override;
    void drawDecorations(const DecorationStrokes& strokes) override;
    void setSourceToText(cairo_t* cr) const;
    static cairo_status_t writeToSink(void* closure, const unsigned char* data,
                                      unsigned int length);
    void setMetadata();
    void closeOutput();
    // The cairo face that draws glyphs of a slot; null if cairo refuses it.
    cairo_font_face_t* cairoFace(uint32_t slot);
    void strokeGlyphOutlines(double pen);
    void restorePath(CairoPathPtr pending);
    void drawMissingBoxes(double baseline);
    void showPictureGlyphs(std::u32string_view run);
    void carryTextOfPictures(const std::string& utf8, bool rightToLeft);
    void showShapedRun(const ShapedRun& run, std::u32string_view text, double& x, double baseline,
                       double outlinePen);

    std::function<std::unique_ptr<ByteSink>()> openSink_;
    std::vector<CairoFontFacePtr> cairoFaces_;  // by slot, made on first use

    // Document state.
    bool documentOpen_ = false;
    bool discarding_ = false;  // an abort is tearing the surface down: drop its bytes
    std::string documentName_;
    std::unique_ptr<ByteSink> sink_;
    std::string failure_;

    // Scratch buffers reused between lines.
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    struct MissingBox {
        double x, advance;
    };
    std::vector<MissingBox> boxes_;
    std::set<char32_t> missing_;  // drawn as boxes in this document
};

}  // namespace quillet
