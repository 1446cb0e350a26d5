/*
 * Renders a document's pages into memory as pixel images instead of a PDF stream. The base device
 * does the drawing and calls back here to make the surface, to finish a page and to end the
 * output. One image surface serves the whole document: each finished page is copied out of it,
 * then it is painted white for the next.
 */
#include "pdf/cairo_image_device.h"

#include <cmath>
#include <cstring>

#include "base/translation.h"

namespace quillet {
namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72.0;
// Larger pictures than this are refused: a zoom gone wrong must not take all memory.
constexpr double kMaxPixels = 64.0 * 1024 * 1024;

}  // namespace

uint32_t PageImage::pixel(int x, int y) const {
    uint32_t value = 0;
    // Rows are stride bytes apart, which may exceed width * 4. There is no range check, so x and y
    // must lie inside the page.
    std::memcpy(&value, pixels.data() + static_cast<std::size_t>(y) * stride + x * 4u, 4);
    return value;
}

CairoImageDevice::CairoImageDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts)
    : CairoDevice(form, std::move(fonts), {}) {}

void CairoImageDevice::startDocument(std::string_view name) {
    pages_.clear();
    CairoDevice::startDocument(name);
}

bool CairoImageDevice::openSurface(double widthPt, double heightPt) {
    // The base scales its context by this after the surface is made, so it must be set here. At 4
    // pixels per millimetre, 100 points come to 141.1 pixels, rounded up to 142.
    unitsPerPoint_ = pixelsPerMm_ * kMillimetresPerPoint;
    const double width = std::ceil(widthPt * unitsPerPoint_);
    const double height = std::ceil(heightPt * unitsPerPoint_);
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!(pixelsPerMm_ > 0) || width * height > kMaxPixels) {
        noteFailure(_("the picture of the page would be too large"));
        return false;
    }
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                              static_cast<int>(height)));
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        noteFailure(cairo_status_to_string(cairo_surface_status(surface_.get())));
        return false;
    }
    // A new image surface starts out black, and the base has not made its own context yet, so a
    // temporary one paints the paper white.
    CairoContextPtr blank(cairo_create(surface_.get()));
    cairo_set_source_rgb(blank.get(), 1.0, 1.0, 1.0);
    cairo_paint(blank.get());
    return true;
}

void CairoImageDevice::paintBlank() {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    // Saving and restoring the state does not cover the path, so a leftover one is dropped here
    // and cannot reach the next page.
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CairoImageDevice::keepPage() {
    cairo_surface_t* surface = surface_.get();
    // Drawing still pending must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    PageImage page;
    page.width = cairo_image_surface_get_width(surface);
    page.height = cairo_image_surface_get_height(surface);
    page.stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    page.pixels.assign(data, data + static_cast<std::size_t>(page.stride) * page.height);
    pages_.push_back(std::move(page));
}

void CairoImageDevice::showPage() {
    keepPage();
    paintBlank();
}

void CairoImageDevice::abortDocument() {
    // The base also calls this when ending a document fails, so a failed document leaves no pages
    // behind.
    CairoDevice::abortDocument();
    pages_.clear();
}

Expected<SpoolReceipt> CairoImageDevice::endDocument() {
    // The last page is kept before the surface is torn down; a blank document is one page.
    if (documentOpen() && ensureOutput())
        keepPage();
    return CairoDevice::endDocument();
}

Expected<SpoolReceipt> CairoImageDevice::finishOutput() {
    // No sink was opened for this device, so the base version, which finishes the sink, must not
    // run.
    return SpoolReceipt{};
}

}  // namespace quillet
