// The print device drawn into images instead of a PDF: every page of a document becomes a
// picture of the whole form, drawn by the same code as the PDF device at a chosen
// resolution. What the preview shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/cairo_device.h"

namespace quillet {

// 32-bit pixels, 0xffRRGGBB in native byte order, rows of stride bytes from the top.
struct PageImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> pixels;
    uint32_t pixel(int x, int y) const;
};

class CairoImageDevice : public CairoDevice {
public:
    CairoImageDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts);

    // Pixels per millimetre of paper for the documents started from now on.
    void setResolution(double pixelsPerMillimetre) { pixelsPerMm_ = pixelsPerMillimetre; }
    double resolution() const { return pixelsPerMm_; }

    // The pages of the last document ended, first to last; empty after an abort.
    const std::vector<PageImage>& pages() const { return pages_; }
    std::vector<PageImage> takePages() { return std::move(pages_); }

    void startDocument(std::string_view name) override;
    void abortDocument() override;
    Expected<SpoolReceipt> endDocument() override;

protected:
    bool openSurface(double widthPt, double heightPt) override;
    void showPage() override;
    Expected<SpoolReceipt> finishOutput() override;

private:
    void keepPage();
    void paintBlank();

    double pixelsPerMm_ = 4.0;
    std::vector<PageImage> pages_;
};

}  // namespace quillet
