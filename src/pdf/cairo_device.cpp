#include "pdf/cairo_device.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "base/translation.h"
#include "device/text_codec.h"
#include "device/text_decoration.h"
#include "fonts/shaping_need.h"
#include "pdf/bitmap_glyphs.h"
#include "pdf/paper_points.h"

namespace quillet {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr double kPointsPerPageUnit = kPointsPerMillimetre / 100.0;
// Lines drawn outside a path are hairlines on the platform; a tenth of a millimetre here.
constexpr double kHairlineWidth = 10.0;

struct Rgb {
    double r, g, b;
};

// The colours the program uses, or one given as RGB; any other index draws black.
Rgb rgbForColour(int32_t colour) {
    if (colour > 0 && (colour & kAreaRgbFlag) != 0) {
        return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                (colour & 0xFF) / 255.0};
    }
    switch (colour) {
        case CLR_WHITE:
            return {1.0, 1.0, 1.0};
        case CLR_PALEGRAY:
            return {0.8, 0.8, 0.8};
        default:
            return {0.0, 0.0, 0.0};
    }
}

// The date cairo writes as the creation date: ISO 8601 with the local offset from UTC.
std::string pdfDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string text = stamp;
    // strftime gives +hhmm; the PDF date wants +hh:mm.
    if (text.size() >= 5)
        text.insert(text.size() - 2, ":");
    return text;
}

cairo_line_cap_t capForLineEnd(int32_t lineEnd) {
    return lineEnd == LINEEND_SQUARE ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
}

// Releases before this one draw colour glyphs without their text.
constexpr int kCairoWithColourText = CAIRO_VERSION_ENCODE(1, 17, 6);

std::size_t utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

CairoDevice::CairoDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                         std::function<std::unique_ptr<ByteSink>()> openSink)
    : MeasuringDevice(form, std::move(fonts)), openSink_(std::move(openSink)) {}

CairoDevice::~CairoDevice() {
    if (documentOpen_)
        abortDocument();
}

// ---- fonts and text ------------------------------------------------------------------------

void CairoDevice::setSourceToText(cairo_t* cr) const {
    cairo_set_source_rgb(cr, ((textColour_ >> 16) & 0xFF) / 255.0,
                         ((textColour_ >> 8) & 0xFF) / 255.0, (textColour_ & 0xFF) / 255.0);
}

// Underline and strikeout: filled bars under and through the run, drawn after the glyphs.
void CairoDevice::drawDecorations(const DecorationStrokes& strokes) {
    if (strokes.count == 0)
        return;
    cairo_t* cr = cr_.get();
    CairoPathPtr pending(inPath_ ? cairo_copy_path(cr) : nullptr);
    cairo_new_path(cr);
    for (const DecorationStroke& s : strokes)
        cairo_rectangle(cr, s.xLeft, s.yCentre - s.thickness / 2, s.xRight - s.xLeft, s.thickness);
    setSourceToText(cr);
    cairo_fill(cr);
    restorePath(std::move(pending));
}

// A path the job has begun survives the text drawn meanwhile.
void CairoDevice::restorePath(CairoPathPtr pending) {
    if (!pending)
        return;
    cairo_new_path(cr_.get());
    cairo_append_path(cr_.get(), pending.get());
}

// Shaped runs go down left to right. Each carries its characters in logical order and the
// clusters that tie them to its glyphs, so the PDF's text reads and searches as written.
// A pen width above 0 strokes the glyphs' outlines instead, as for unshaped text.
void CairoDevice::showShapedRuns(std::u32string_view text, double x, double baseline,
                                 double outlinePen) {
    const ShapedText& lineGlyphs = shaped(text);
    boxes_.clear();
    for (const ShapedRun& run : lineGlyphs.runs)
        showShapedRun(run, text, x, baseline, outlinePen);
    drawMissingBoxes(baseline);
}

void CairoDevice::showShapedRun(const ShapedRun& run, std::u32string_view text, double& x,
                                double baseline, double outlinePen) {
    const double em = static_cast<double>(charBox_.cx) / 65536.0;
    const std::span<const ShapedGlyph> glyphs(shaped_.glyphs.data() + run.firstGlyph,
                                              run.glyphCount);
    glyphs_.clear();
    clusters_.clear();
    // Characters of the cluster starting at a glyph's cluster: up to the next cluster in
    // logical order, which is the next glyph group's (left to right) or the previous one's.
    auto clusterEnd = [&](std::size_t group) {
        uint32_t end = run.end;
        for (const ShapedGlyph& g : glyphs) {
            if (g.cluster > glyphs[group].cluster && g.cluster < end)
                end = g.cluster;
        }
        return end;
    };
    for (std::size_t i = 0; i < glyphs.size();) {
        std::size_t j = i;
        int drawn = 0;
        for (; j < glyphs.size() && glyphs[j].cluster == glyphs[i].cluster; ++j) {
            const ShapedGlyph& g = glyphs[j];
            const double advance = g.advanceEm * em;
            if (g.glyphIndex == 0) {
                boxes_.push_back({x, advance});
                missing_.insert(text[g.cluster]);
            } else {
                glyphs_.push_back(
                    {g.glyphIndex, x + g.xOffsetEm * em, baseline + g.yOffsetEm * em});
                ++drawn;
            }
            x += advance;
        }
        int bytes = 0;
        for (uint32_t c = glyphs[i].cluster, end = clusterEnd(i); c < end; ++c)
            bytes += static_cast<int>(utf8Length(text[c]));
        if (bytes > 0 || drawn > 0)
            clusters_.push_back({bytes, drawn});
        i = j;
    }
    if (glyphs_.empty())
        return;
    cairo_font_face_t* face = cairoFace(run.slot);
    if (face == nullptr) {
        noteFailure(formatted(_("no usable font for \"%1\""),
                              {std::string(fixedText(currentAttrs().szFacename))}));
        return;
    }
    cairo_t* cr = cr_.get();
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, charBox_.cx / 65536.0, -charBox_.cy / 65536.0);
    setSourceToText(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_matrix(cr, &matrix);
    if (outlinePen > 0) {
        strokeGlyphOutlines(outlinePen);
        return;
    }
    const std::string utf8 = encodeUtf8(text.substr(run.start, run.end - run.start));
    int clusteredBytes = 0;
    for (const cairo_text_cluster_t& cluster : clusters_)
        clusteredBytes += cluster.num_bytes;
    if (clusteredBytes != static_cast<int>(utf8.size())) {
        // Clusters that do not cover the run's text exactly: the glyphs alone.
        cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
        return;
    }
    cairo_show_text_glyphs(
        cr, utf8.data(), static_cast<int>(utf8.size()), glyphs_.data(),
        static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
        run.rightToLeft ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
    if (BitmapGlyphs::bitmapOnly(fonts_->faceSlot(run.slot)) &&
        cairo_version() < kCairoWithColourText)
        carryTextOfPictures(utf8, run.rightToLeft);
}

// Colour emoji met outside shaping (one code point each): drawn with their characters, as
// the shaped path draws them, so the text is not lost with the picture.
void CairoDevice::showPictureGlyphs(std::u32string_view run) {
    const std::string utf8 = encodeUtf8(run);
    cairo_show_text_glyphs(cr_.get(), utf8.data(), static_cast<int>(utf8.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
    if (cairo_version() < kCairoWithColourText)
        carryTextOfPictures(utf8, false);
}

// cairo draws colour glyphs as pictures and drops their text. Each of their clusters is
// given once more as the body font's blank glyph carrying the cluster's characters (the PDF
// maps it to them as its actual text), so the page reads and searches as written.
void CairoDevice::carryTextOfPictures(const std::string& utf8, bool rightToLeft) {
    const GlyphChoice blank = currentFont().glyph(U' ');
    cairo_font_face_t* face = blank.glyphIndex != 0 ? cairoFace(blank.slot) : nullptr;
    if (face == nullptr)
        return;
    std::vector<cairo_glyph_t> blanks;
    std::vector<cairo_text_cluster_t> clusters;
    std::size_t next = 0;
    for (const cairo_text_cluster_t& cluster : clusters_) {
        if (cluster.num_glyphs == 0) {
            clusters.push_back({cluster.num_bytes, 0});
            continue;
        }
        const cairo_glyph_t& first = glyphs_[next];
        blanks.push_back({blank.glyphIndex, first.x, first.y});
        clusters.push_back({cluster.num_bytes, 1});
        next += static_cast<std::size_t>(cluster.num_glyphs);
    }
    cairo_set_font_face(cr_.get(), face);
    cairo_show_text_glyphs(
        cr_.get(), utf8.data(), static_cast<int>(utf8.size()), blanks.data(),
        static_cast<int>(blanks.size()), clusters.data(), static_cast<int>(clusters.size()),
        rightToLeft ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
}

// cairo opens the slot's file itself, so glyph indices agree and the face's lifetime is
// cairo's own business, not tied to our FreeType library.
cairo_font_face_t* CairoDevice::cairoFace(uint32_t slot) {
    if (slot >= cairoFaces_.size())
        cairoFaces_.resize(slot + 1);
    if (!cairoFaces_[slot]) {
        CairoFontFacePtr face(
            cairo_ft_font_face_create_for_pattern(fonts_->faceSlot(slot).pattern.get()));
        if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
            return nullptr;
        cairoFaces_[slot] = std::move(face);
    }
    return cairoFaces_[slot].get();
}

// Glyphs go down in runs of one face each; a fallback face starts a run of its own. A pen
// width above 0 strokes the glyphs' outlines instead of filling them.
void CairoDevice::showGlyphRuns(std::u32string_view text, double x, double baseline,
                                double outlinePen) {
    cairo_t* cr = cr_.get();
    LogicalFont& font = currentFont();
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, charBox_.cx / 65536.0, -charBox_.cy / 65536.0);
    setSourceToText(cr);
    boxes_.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const uint32_t slot = font.glyph(text[i]).slot;
        const std::size_t runStart = i;
        glyphs_.clear();
        clusters_.clear();
        for (; i < text.size(); ++i) {
            const GlyphChoice& g = font.glyph(text[i]);
            if (g.slot != slot)
                break;
            const int bytes = static_cast<int>(utf8Length(text[i]));
            if (g.glyphIndex == 0 && font.usable()) {
                boxes_.push_back({x, advances_[i]});
                missing_.insert(text[i]);
                clusters_.push_back({bytes, 0});
            } else {
                glyphs_.push_back({g.glyphIndex, x, baseline});
                clusters_.push_back({bytes, 1});
            }
            x += advances_[i];
        }
        if (glyphs_.empty())
            continue;
        cairo_font_face_t* face = font.usable() ? cairoFace(slot) : nullptr;
        if (face == nullptr) {
            noteFailure(formatted(_("no usable font for \"%1\""),
                                  {std::string(fixedText(currentAttrs().szFacename))}));
            continue;
        }
        cairo_set_font_face(cr, face);
        cairo_set_font_matrix(cr, &matrix);
        if (outlinePen > 0)
            strokeGlyphOutlines(outlinePen);
        else if (BitmapGlyphs::bitmapOnly(fonts_->faceSlot(slot)))
            showPictureGlyphs(text.substr(runStart, i - runStart));
        else
            cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
    }
    drawMissingBoxes(baseline);
}

// An outlined box in the character's cell, the height of a capital letter.
void CairoDevice::drawMissingBoxes(double baseline) {
    if (boxes_.empty())
        return;
    cairo_t* cr = cr_.get();
    const double em = charBox_.cy / 65536.0;
    const double stroke = std::max(em * 0.05, 1.0);
    CairoPathPtr pending(inPath_ ? cairo_copy_path(cr) : nullptr);
    cairo_new_path(cr);
    for (const MissingBox& box : boxes_) {
        const double inset = box.advance * 0.1 + stroke / 2.0;
        cairo_rectangle(cr, box.x + inset, baseline + stroke / 2.0, box.advance - 2.0 * inset,
                        em * 0.7 - stroke);
    }
    setSourceToText(cr);
    cairo_set_line_width(cr, stroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    restorePath(std::move(pending));
}

void CairoDevice::strokeGlyphOutlines(double pen) {
    cairo_t* cr = cr_.get();
    CairoPathPtr pending(inPath_ ? cairo_copy_path(cr) : nullptr);
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
    cairo_set_line_width(cr, pen);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    restorePath(std::move(pending));
}

// ---- lines and areas -----------------------------------------------------------------------

void CairoDevice::move(POINTL point) {
    current_ = point;
    if (inPath_ && ensureOutput()) {
        cairo_move_to(cr_.get(), point.x, point.y);
        subpathStart_ = point;
        subpathHasLine_ = false;
    }
}

void CairoDevice::beginPath() {
    inPath_ = true;
    subpathHasLine_ = false;
    if (ensureOutput())
        cairo_new_path(cr_.get());
}

void CairoDevice::polyLine(std::span<const POINTL> points) {
    if (points.empty() || !ensureOutput())
        return;
    cairo_t* cr = cr_.get();
    if (!inPath_)
        cairo_new_path(cr);
    if (!inPath_ || !cairo_has_current_point(cr)) {
        cairo_move_to(cr, current_.x, current_.y);
        subpathStart_ = current_;
    }
    for (const POINTL& p : points)
        cairo_line_to(cr, p.x, p.y);
    current_ = points.back();
    subpathHasLine_ = inPath_;
    if (!inPath_) {
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_set_line_width(cr, kHairlineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
    }
}

void CairoDevice::fillPath() {
    if (!ensureOutput())
        return;
    const Rgb rgb = rgbForColour(areaColour_);
    cairo_set_source_rgb(cr_.get(), rgb.r, rgb.g, rgb.b);
    cairo_fill(cr_.get());
}

void CairoDevice::strokePath() {
    if (!ensureOutput())
        return;
    cairo_t* cr = cr_.get();
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, lineWidth_ > 0 ? lineWidth_ : kHairlineWidth);
    cairo_set_line_cap(cr, capForLineEnd(lineEnd_));
    // Nothing sets a line join, so the platform's default holds: a bevel, which gives
    // frames their chamfered corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    // A frame's outline ends where it began: closed, its first corner is bevelled like the
    // others, as in the PDF device's output (open, two square ends would make it square).
    if (subpathHasLine_ && current_ == subpathStart_)
        cairo_close_path(cr);
    subpathHasLine_ = false;
    cairo_stroke(cr);
}

// ---- document framing ----------------------------------------------------------------------

cairo_status_t CairoDevice::writeToSink(void* closure, const unsigned char* data,
                                        unsigned int length) {
    auto* self = static_cast<CairoDevice*>(closure);
    if (self->discarding_)
        return CAIRO_STATUS_SUCCESS;
    if (!self->sink_->write(data, length)) {
        const std::string why = self->sink_->error();
        self->noteFailure(why.empty() ? _("the output could not be written") : why);
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void CairoDevice::noteFailure(std::string reason) {
    if (failure_.empty())
        failure_ = std::move(reason);
}

Status CairoDevice::outputStatus() const {
    if (!failure_.empty())
        return Status::failure(failure_);
    if (cr_ && cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS)
        return Status::failure(cairo_status_to_string(cairo_status(cr_.get())));
    return Status::success();
}

void CairoDevice::startDocument(std::string_view name) {
    if (documentOpen_)
        abortDocument();
    documentOpen_ = true;
    documentName_ = encodeUtf8(decodeLine(name));
    failure_.clear();
    missing_.clear();
}

bool CairoDevice::ensureOutput() {
    if (cr_)
        return outputStatus().ok();
    if (!documentOpen_ || !failure_.empty())
        return false;
    if (form_.cx <= 0 || form_.cy <= 0) {
        noteFailure(_("the form has no size"));
        return false;
    }
    const PagePoints size = pagePointsOf(form_);
    const double widthPt = size.width;
    const double heightPt = size.height;
    if (!openSurface(widthPt, heightPt))
        return false;
    cr_.reset(cairo_create(surface_.get()));
    cairo_t* cr = cr_.get();
    // Page units, y up, origin at the printable area's lower-left corner.
    cairo_scale(cr, unitsPerPoint_, unitsPerPoint_);
    cairo_translate(cr, 0.0, heightPt);
    cairo_scale(cr, kPointsPerPageUnit, -kPointsPerPageUnit);
    cairo_translate(cr, form_.xLeftClip * 100.0, form_.yBottomClip * 100.0);
    return outputStatus().ok();
}

bool CairoDevice::openSurface(double widthPt, double heightPt) {
    sink_ = openSink_ ? openSink_() : nullptr;
    if (!sink_ || !sink_->error().empty()) {
        noteFailure(sink_ ? sink_->error() : _("the output could not be opened"));
        if (sink_)
            sink_->cancel();
        sink_.reset();
        return false;
    }
    surface_.reset(cairo_pdf_surface_create_for_stream(&writeToSink, this, widthPt, heightPt));
    setMetadata();
    return true;
}

void CairoDevice::showPage() {
    cairo_show_page(cr_.get());
}

Expected<SpoolReceipt> CairoDevice::finishOutput() {
    return sink_->finish();
}

void CairoDevice::setMetadata() {
    cairo_surface_t* surface = surface_.get();
    const std::string& title = title_.empty() ? documentName_ : title_;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, kPdfCreator);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, pdfDateNow().c_str());
}

void CairoDevice::newFrame() {
    if (ensureOutput())
        showPage();
}

// Tears the surface down; the trailer cairo writes then goes where discarding_ says.
void CairoDevice::closeOutput() {
    cr_.reset();
    if (surface_)
        cairo_surface_finish(surface_.get());
    if (surface_ && failure_.empty() &&
        cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        noteFailure(cairo_status_to_string(cairo_surface_status(surface_.get())));
    surface_.reset();
}

void CairoDevice::abortDocument() {
    discarding_ = true;
    closeOutput();
    discarding_ = false;
    if (sink_)
        sink_->cancel();
    sink_.reset();
    documentOpen_ = false;
    inPath_ = false;
}

Expected<SpoolReceipt> CairoDevice::endDocument() {
    if (!documentOpen_)
        return Failure{_("no document was started")};
    // A document that drew nothing is still one blank page.
    ensureOutput();
    const std::string before = outputStatus().error();
    if (before.empty())
        closeOutput();
    const std::string problem = before.empty() ? failure_ : before;
    if (!problem.empty()) {
        abortDocument();
        failure_ = problem;
        return Failure{problem};
    }
    Expected<SpoolReceipt> result = finishOutput();
    if (!result.ok())
        noteFailure(result.error());
    else
        result->missingGlyphs.assign(missing_.begin(), missing_.end());
    sink_.reset();
    documentOpen_ = false;
    inPath_ = false;
    return result;
}

}  // namespace quillet
