#include "pdf/pdf_device.h"

#include <array>
#include <ctime>

#include "device/text_codec.h"
#include "device/text_decoration.h"
#include "fonts/face_facts.h"
#include "fonts/shaping_need.h"
#include "pdf/pdf_numbers.h"

namespace quillet {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr double kPointsPerPageUnit = kPointsPerMillimetre / 100.0;
// Lines drawn outside a path are hairlines on the platform; a tenth of a millimetre here.
constexpr double kHairlineWidth = 10.0;
// Line caps and joins as PDF numbers them.
constexpr int kButtCap = 0, kSquareCap = 2;
constexpr int kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2;
// Text render modes: fill, stroke, fill and stroke.
constexpr int kFillText = 0, kStrokeText = 1, kFillStrokeText = 2, kInvisibleText = 3;
// The pen that thickens a face fontconfig asks to embolden, in em.
constexpr double kEmboldenPenEm = 1.0 / 24.0;

// The colours the program uses, or one given as RGB; any other index draws black.
uint32_t rgbForColour(int32_t colour) {
    if (colour > 0 && (colour & kAreaRgbFlag) != 0)
        return static_cast<uint32_t>(colour) & 0xFFFFFF;
    switch (colour) {
        case CLR_WHITE:
            return 0xFFFFFF;
        case CLR_PALEGRAY:
            return 0xCCCCCC;
        default:
            return 0x000000;
    }
}

double channel(uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

// D:YYYYMMDDHHmmSS+HH'mm', the local time with its offset from UTC.
std::string pdfDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "D:%Y%m%d%H%M%S%z", &local);
    std::string text = stamp;
    if (text.size() >= 5) {
        text.insert(text.size() - 2, "'");
        text += '\'';
    }
    return text;
}

}  // namespace

PdfDevice::PdfDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                     std::function<std::unique_ptr<ByteSink>()> openSink)
    : MeasuringDevice(form, std::move(fonts)), openSink_(std::move(openSink)) {}

PdfDevice::~PdfDevice() {
    if (documentOpen_)
        abortDocument();
}

// ---- text ----------------------------------------------------------------------------------

void PdfDevice::beginText() {
    if (!state_.inText) {
        content_ += "BT\n";
        state_.inText = true;
        state_.font = UINT32_MAX;
    }
}

void PdfDevice::endText() {
    if (state_.inText) {
        content_ += "ET\n";
        state_.inText = false;
    }
}

// Greys are written as greys (g, G), so a black-only page reads as before; other colours as
// RGB (rg, RG).
void PdfDevice::setColour(uint32_t rgb) {
    if (rgb == state_.colour)
        return;
    const double r = channel(rgb, 16), g = channel(rgb, 8), b = channel(rgb, 0);
    const bool grey = r == g && g == b;
    for (const char* op : grey ? std::array{" g ", " G\n"} : std::array{" rg ", " RG\n"}) {
        appendPdfNumber(content_, r);
        if (!grey) {
            content_ += ' ';
            appendPdfNumber(content_, g);
            content_ += ' ';
            appendPdfNumber(content_, b);
        }
        content_ += op;
    }
    state_.colour = rgb;
}

void PdfDevice::setLineStyle(double width, int cap, int join) {
    if (width != state_.lineWidth) {
        appendPdfNumber(content_, width);
        content_ += " w\n";
        state_.lineWidth = width;
    }
    if (cap != state_.cap) {
        appendPdfInteger(content_, cap);
        content_ += " J\n";
        state_.cap = cap;
    }
    if (join != state_.join) {
        appendPdfInteger(content_, join);
        content_ += " j\n";
        state_.join = join;
    }
}

void PdfDevice::setRenderMode(int mode) {
    if (mode != state_.renderMode) {
        appendPdfInteger(content_, mode);
        content_ += " Tr\n";
        state_.renderMode = mode;
    }
}

void PdfDevice::useFont(uint32_t resource) {
    if (resource != state_.font) {
        content_ += "/F";
        appendPdfInteger(content_, resource);
        content_ += " 1 Tf\n";
        state_.font = resource;
    }
}

// Text space: one unit is the character box, the glyphs' own slant where fontconfig asks
// for one.
void PdfDevice::textMatrix(double x, double y, uint32_t slot) {
    const SlotStyle& s = slotStyle(slot);
    const double width = emWidth(), height = emHeight();
    appendPdfNumber(content_, width * s.xx, 3);
    content_ += ' ';
    appendPdfNumber(content_, height * s.yx, 3);
    content_ += ' ';
    appendPdfNumber(content_, width * s.xy, 3);
    content_ += ' ';
    appendPdfNumber(content_, height * s.yy, 3);
    content_ += ' ';
    appendPdfNumber(content_, x);
    content_ += ' ';
    appendPdfNumber(content_, y);
    content_ += " Tm\n";
    if (s.embolden) {
        setLineStyle(kEmboldenPenEm * height, state_.cap < 0 ? kButtCap : state_.cap, kRoundJoin);
        setRenderMode(kFillStrokeText);
    } else if (state_.renderMode == kFillStrokeText) {
        setRenderMode(kFillText);
    }
}

// Glyphs go down in runs of one face each; a fallback face starts a run of its own, and so
// does the glyph after a missing one, which leaves a box in its place. A pen width above 0
// strokes the glyphs' outlines instead of filling them.
void PdfDevice::showGlyphRuns(std::u32string_view text, double x, double baseline,
                              double outlinePen) {
    LogicalFont& font = currentFont();
    boxes_.clear();
    if (!font.usable()) {
        noteFailure("no usable font for \"" + std::string(fixedText(currentAttrs().szFacename)) +
                    "\"");
        return;
    }
    setColour(textColour_);
    double runX = x;
    uint32_t slot = font.glyph(text[0]).slot;
    bool bitmap = isBitmapSlot(slot);
    uint32_t resource = UINT32_MAX;  // of the glyphs in glyphIds_
    // The text position is already where glyphIds_ go: they follow glyphs of the same face
    // drawn from another of its parts.
    bool placed = false;
    auto flush = [&] {
        if (glyphIds_.empty())
            return;
        beginText();
        useFont(resource);
        if (outlinePen > 0) {
            setLineStyle(outlinePen, state_.cap < 0 ? kButtCap : state_.cap, kRoundJoin);
            setRenderMode(kStrokeText);
        } else if (state_.renderMode == kStrokeText) {
            setRenderMode(kFillText);
        }
        if (!placed)
            textMatrix(runX, baseline, slot);
        content_ += '(';
        appendGlyphCodes(content_, glyphIds_);
        content_ += ") Tj\n";
        glyphIds_.clear();
        placed = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphChoice& g = font.glyph(text[i]);
        if (g.slot != slot) {
            flush();
            slot = g.slot;
            bitmap = isBitmapSlot(slot);
            resource = UINT32_MAX;
        }
        if (g.glyphIndex == 0) {
            flush();
            boxes_.push_back({x, advances_[i]});
            missing_.insert(text[i]);
        } else if (bitmap) {
            flush();
            drawGlyphImage(slot, g.glyphIndex, x, baseline);
            carryTextOfPicture(text.substr(i, 1), x, baseline);
        } else {
            const uint32_t part = embedded_->resourceFor(slot, g.glyphIndex, *file_);
            if (part != resource) {
                const bool continues = !glyphIds_.empty();
                flush();
                placed = continues;
                resource = part;
            }
            if (glyphIds_.empty())
                runX = x;
            glyphIds_.push_back(g.glyphIndex);
            embedded_->noteGlyph(resource, g.glyphIndex, text.substr(i, 1));
        }
        x += advances_[i];
    }
    flush();
    state_.drawn = true;
    drawMissingBoxes(baseline);
}

// Shaped runs go down left to right, each glyph at its own position. A cluster of one glyph
// gives its characters to the glyph's ToUnicode entry; any other cluster is marked with its
// characters as the text it stands for. Either way the PDF reads and searches as written,
// in logical order, whatever the glyphs' order.
// A pen width above 0 strokes the glyphs' outlines instead of filling them.
void PdfDevice::showShapedRuns(std::u32string_view text, double x, double baseline,
                               double outlinePen) {
    const ShapedText& line = shaped(text);
    boxes_.clear();
    setColour(textColour_);
    for (const ShapedRun& run : line.runs) {
        beginText();
        if (outlinePen > 0) {
            setLineStyle(outlinePen, state_.cap < 0 ? kButtCap : state_.cap, kRoundJoin);
            setRenderMode(kStrokeText);
        } else if (state_.renderMode != kFillText) {
            setRenderMode(kFillText);
        }
        const std::span<const ShapedGlyph> glyphs(line.glyphs.data() + run.firstGlyph,
                                                  run.glyphCount);
        for (std::size_t i = 0; i < glyphs.size();) {
            std::size_t j = i;
            while (j < glyphs.size() && glyphs[j].cluster == glyphs[i].cluster)
                ++j;
            showCluster(run, glyphs.subspan(i, j - i), clusterText(run, glyphs, i, text), x,
                        baseline);
            i = j;
        }
    }
    state_.drawn = true;
    drawMissingBoxes(baseline);
}

// The characters of the cluster starting at glyphs[group]: up to the next cluster in logical
// order, which is the next glyph group's (left to right) or the previous one's.
std::u32string_view PdfDevice::clusterText(const ShapedRun& run,
                                           std::span<const ShapedGlyph> glyphs, std::size_t group,
                                           std::u32string_view text) {
    uint32_t end = run.end;
    for (const ShapedGlyph& g : glyphs) {
        if (g.cluster > glyphs[group].cluster && g.cluster < end)
            end = g.cluster;
    }
    return text.substr(glyphs[group].cluster, end - glyphs[group].cluster);
}

void PdfDevice::showCluster(const ShapedRun& run, std::span<const ShapedGlyph> glyphs,
                            std::u32string_view chars, double& x, double baseline) {
    const double em = emWidth();
    if (isBitmapSlot(run.slot)) {
        const double clusterX = x;
        bool drawn = false;
        for (const ShapedGlyph& g : glyphs) {
            if (g.glyphIndex == 0) {
                boxes_.push_back({x, g.advanceEm * em});
                missing_.insert(chars.front());
            } else {
                drawGlyphImage(run.slot, g.glyphIndex, x + g.xOffsetEm * em,
                               baseline + g.yOffsetEm * em);
                drawn = true;
            }
            x += g.advanceEm * em;
        }
        if (drawn)
            carryTextOfPicture(chars, clusterX, baseline);
        return;
    }
    std::size_t drawn = 0;
    for (const ShapedGlyph& g : glyphs)
        drawn += g.glyphIndex != 0;
    const uint32_t first = glyphs.front().glyphIndex;
    const bool mapped =
        drawn == 1 &&
        embedded_->noteGlyphFor(embedded_->resourceFor(run.slot, first, *file_), first, chars);
    const bool marked = drawn > 0 && !mapped;
    if (marked) {
        content_ += "/Span << /ActualText ";
        content_ += pdfTextString(chars);
        content_ += " >> BDC\n";
    }
    for (const ShapedGlyph& g : glyphs) {
        const double advance = g.advanceEm * em;
        if (g.glyphIndex == 0) {
            boxes_.push_back({x, advance});
            missing_.insert(chars.empty() ? U'\uFFFD' : chars.front());
        } else {
            const uint32_t resource = embedded_->resourceFor(run.slot, g.glyphIndex, *file_);
            useFont(resource);
            textMatrix(x + g.xOffsetEm * em, baseline + g.yOffsetEm * em, run.slot);
            content_ += '(';
            const uint32_t id = g.glyphIndex;
            appendGlyphCodes(content_, {&id, 1});
            content_ += ") Tj\n";
            if (!mapped)
                embedded_->noteGlyph(resource, g.glyphIndex, {});
        }
        x += advance;
    }
    if (marked)
        content_ += "EMC\n";
}

const PdfDevice::SlotStyle& PdfDevice::slotStyle(uint32_t slot) {
    if (slot >= slotStyles_.size())
        slotStyles_.resize(slot + 1);
    SlotStyle& s = slotStyles_[slot];
    if (s.known)
        return s;
    s.known = true;
    const SyntheticStyle style = syntheticStyleOf(fonts_->faceSlot(slot));
    s.embolden = style.embolden;
    s.xx = style.xx;
    s.xy = style.xy;
    s.yx = style.yx;
    s.yy = style.yy;
    return s;
}

bool PdfDevice::isBitmapSlot(uint32_t slot) {
    if (slot >= bitmapSlot_.size())
        bitmapSlot_.resize(slot + 1, -1);
    if (bitmapSlot_[slot] < 0)
        bitmapSlot_[slot] = BitmapGlyphs::bitmapOnly(fonts_->faceSlot(slot)) ? 1 : 0;
    return bitmapSlot_[slot] == 1;
}

// A colour bitmap glyph: its image scaled to the character box at the glyph's place.
void PdfDevice::drawGlyphImage(uint32_t slot, uint32_t glyph, double x, double baseline) {
    const std::optional<GlyphImage> image =
        bitmaps_->image(fonts_->faceSlot(slot), slot, glyph, *file_);
    if (!image)
        return;
    endText();
    const double width = emWidth(), height = emHeight();
    content_ += "q ";
    appendPdfNumber(content_, image->width * width);
    content_ += " 0 0 ";
    appendPdfNumber(content_, image->height * height);
    content_ += ' ';
    appendPdfNumber(content_, x + image->left * width);
    content_ += ' ';
    appendPdfNumber(content_, baseline + image->bottom * height);
    content_ += " cm /I";
    appendPdfInteger(content_, image->resource);
    content_ += " Do Q\n";
}

// A picture carries no text: the characters it shows are given as invisible text at its
// place (the body font's blank glyph marked with them as its actual text), so the page reads
// and searches as written.
void PdfDevice::carryTextOfPicture(std::u32string_view chars, double x, double baseline) {
    const GlyphChoice blank = currentFont().glyph(U' ');
    if (chars.empty() || blank.glyphIndex == 0 || isBitmapSlot(blank.slot))
        return;
    const uint32_t resource = embedded_->resourceFor(blank.slot, blank.glyphIndex, *file_);
    const int mode = state_.renderMode;
    beginText();
    setRenderMode(kInvisibleText);
    useFont(resource);
    textMatrix(x, baseline, blank.slot);
    content_ += "/Span << /ActualText ";
    content_ += pdfTextString(chars);
    content_ += " >> BDC\n<";
    appendHex4(content_, blank.glyphIndex);
    content_ += "> Tj\nEMC\n";
    embedded_->noteGlyph(resource, blank.glyphIndex, {});
    setRenderMode(mode < 0 ? kFillText : mode);
}

// Underline and strikeout: filled bars under and through the run, drawn after the glyphs.
void PdfDevice::drawDecorations(const DecorationStrokes& strokes) {
    if (strokes.count == 0)
        return;
    endText();
    setColour(textColour_);
    for (const DecorationStroke& s : strokes) {
        appendPdfNumber(content_, s.xLeft);
        content_ += ' ';
        appendPdfNumber(content_, s.yCentre - s.thickness / 2);
        content_ += ' ';
        appendPdfNumber(content_, s.xRight - s.xLeft);
        content_ += ' ';
        appendPdfNumber(content_, s.thickness);
        content_ += " re\n";
    }
    content_ += "f\n";
}

// An outlined box in the character's cell, the height of a capital letter.
void PdfDevice::drawMissingBoxes(double baseline) {
    if (boxes_.empty())
        return;
    endText();
    const double em = emHeight();
    const double stroke = std::max(em * 0.05, 1.0);
    setColour(textColour_);
    setLineStyle(stroke, state_.cap < 0 ? kButtCap : state_.cap, kMiterJoin);
    for (const MissingBox& box : boxes_) {
        const double inset = box.advance * 0.1 + stroke / 2.0;
        appendPdfNumber(content_, box.x + inset);
        content_ += ' ';
        appendPdfNumber(content_, baseline + stroke / 2.0);
        content_ += ' ';
        appendPdfNumber(content_, box.advance - 2.0 * inset);
        content_ += ' ';
        appendPdfNumber(content_, em * 0.7 - stroke);
        content_ += " re\n";
    }
    content_ += "S\n";
}

// ---- lines and areas -----------------------------------------------------------------------

void PdfDevice::appendPoint(POINTL point, const char* op) {
    appendPdfInteger(path_, point.x);
    path_ += ' ';
    appendPdfInteger(path_, point.y);
    path_ += ' ';
    path_ += op;
    path_ += '\n';
    pathPoint_ = point;
}

// A subpath that comes back to where it began is closed, so its first corner is joined
// like the others instead of showing two line ends.
void PdfDevice::closeReturnedSubpath() {
    if (pathHasPoint_ && pathPoint_ == subpathStart_ && !path_.ends_with(" m\n"))
        path_ += "h\n";
}

void PdfDevice::move(POINTL point) {
    current_ = point;
    if (!inPath_ || !ensurePage())
        return;
    closeReturnedSubpath();
    appendPoint(point, "m");
    subpathStart_ = point;
    pathHasPoint_ = true;
}

void PdfDevice::beginPath() {
    inPath_ = true;
    path_.clear();
    pathHasPoint_ = false;
    ensurePage();
}

void PdfDevice::polyLine(std::span<const POINTL> points) {
    if (points.empty() || !ensurePage())
        return;
    if (!inPath_) {
        path_.clear();
        pathHasPoint_ = false;
    }
    if (!inPath_ || !pathHasPoint_) {
        appendPoint(current_, "m");
        subpathStart_ = current_;
        pathHasPoint_ = true;
    }
    for (const POINTL& p : points)
        appendPoint(p, "l");
    current_ = points.back();
    if (!inPath_) {
        endText();
        setColour(0x000000);
        setLineStyle(kHairlineWidth, kButtCap, state_.join < 0 ? kMiterJoin : state_.join);
        paintPath("S");
    }
}

void PdfDevice::paintPath(const char* op) {
    endText();
    content_ += path_;
    content_ += op;
    content_ += '\n';
    path_.clear();
    pathHasPoint_ = false;
    state_.drawn = true;
}

void PdfDevice::fillPath() {
    if (!ensurePage())
        return;
    setColour(rgbForColour(areaColour_));
    paintPath("f");
}

void PdfDevice::strokePath() {
    if (!ensurePage())
        return;
    setColour(0x000000);
    // Nothing sets a line join, so the platform's default holds: a bevel, which gives
    // frames their chamfered corners.
    setLineStyle(lineWidth_ > 0 ? lineWidth_ : kHairlineWidth,
                 lineEnd_ == LINEEND_SQUARE ? kSquareCap : kButtCap, kBevelJoin);
    closeReturnedSubpath();
    paintPath("S");
}

// ---- document framing ----------------------------------------------------------------------

void PdfDevice::noteFailure(std::string reason) {
    if (failure_.empty())
        failure_ = std::move(reason);
}

Status PdfDevice::outputStatus() const {
    if (!failure_.empty())
        return Status::failure(failure_);
    if (file_ && !file_->ok()) {
        const std::string why = sink_ ? sink_->error() : std::string();
        return Status::failure(why.empty() ? "the output could not be written" : why);
    }
    return Status::success();
}

void PdfDevice::startDocument(std::string_view name) {
    if (documentOpen_)
        abortDocument();
    documentOpen_ = true;
    documentName_ = decodeLine(name);
    failure_.clear();
    missing_.clear();
}

// Opens the output with the first page that has something on it, then each page's content.
bool PdfDevice::ensurePage() {
    if (!documentOpen_ || !outputStatus().ok())
        return false;
    if (!file_) {
        if (form_.cx <= 0 || form_.cy <= 0) {
            noteFailure("the form has no size");
            return false;
        }
        sink_ = openSink_ ? openSink_() : nullptr;
        if (!sink_ || !sink_->error().empty()) {
            noteFailure(sink_ ? sink_->error() : "the output could not be opened");
            if (sink_)
                sink_->cancel();
            sink_.reset();
            return false;
        }
        file_ = std::make_unique<PdfFile>(*sink_);
        embedded_ = std::make_unique<EmbeddedFonts>(*fonts_);
        bitmaps_ = std::make_unique<BitmapGlyphs>();
        catalog_ = file_->reserve();
        pageTree_ = file_->reserve();
        resources_ = file_->reserve();
    }
    if (!pageOpen_) {
        content_.clear();
        state_ = PageState{};
        // Page units, y up, origin at the printable area's lower-left corner.
        appendPdfNumber(content_, kPointsPerPageUnit, 10);
        content_ += " 0 0 ";
        appendPdfNumber(content_, kPointsPerPageUnit, 10);
        content_ += ' ';
        appendPdfNumber(content_, form_.xLeftClip * kPointsPerMillimetre, 4);
        content_ += ' ';
        appendPdfNumber(content_, form_.yBottomClip * kPointsPerMillimetre, 4);
        content_ += " cm\n";
        pageOpen_ = true;
    }
    return true;
}

void PdfDevice::endPage() {
    endText();
    const uint32_t contents = file_->reserve();
    file_->deflatedStream(contents, "", content_);
    const uint32_t page = file_->reserve();
    std::string object =
        "<< /Type /Page /Parent " + std::to_string(pageTree_) + " 0 R /MediaBox [0 0 ";
    appendPdfNumber(object, form_.cx * kPointsPerMillimetre, 4);
    object += ' ';
    appendPdfNumber(object, form_.cy * kPointsPerMillimetre, 4);
    object += "] /Resources " + std::to_string(resources_) + " 0 R /Contents " +
              std::to_string(contents) + " 0 R >>";
    file_->object(page, object);
    pages_.push_back(page);
    pageOpen_ = false;
    file_->flush();
}

void PdfDevice::newFrame() {
    if (ensurePage())
        endPage();
}

void PdfDevice::finishDocument() {
    // The last page goes out when something is on it, or when it is the only one.
    if (pageOpen_ && (state_.drawn || pages_.empty()))
        endPage();
    embedded_->writeAll(*file_);
    file_->object(resources_, "<< /Font << " + embedded_->resourceEntries() + ">> /XObject << " +
                                  bitmaps_->resourceEntries() +
                                  ">> /ProcSet [/PDF /Text /ImageC] >>");
    writePageTree();
    file_->object(catalog_, "<< /Type /Catalog /Pages " + std::to_string(pageTree_) + " 0 R >>");
    const uint32_t info = file_->reserve();
    const std::u32string title = title_.empty() ? documentName_ : decodeLine(title_);
    file_->object(info, "<< /Title " + pdfTextString(title) + " /Creator " +
                            pdfTextString(decodeLine(kPdfCreator)) + " /CreationDate (" +
                            pdfDateNow() + ") >>");
    file_->finish(catalog_, info);
}

// The page list goes out in pieces, so a long document needs no string of its size.
void PdfDevice::writePageTree() {
    constexpr std::size_t kPieceBytes = 4096;
    file_->startObject(pageTree_);
    std::string piece = "<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [";
    for (const uint32_t page : pages_) {
        appendPdfInteger(piece, page);
        piece += " 0 R ";
        if (piece.size() >= kPieceBytes) {
            file_->appendToObject(piece);
            piece.clear();
        }
    }
    piece += "] >>";
    file_->appendToObject(piece);
    file_->endObject();
}

void PdfDevice::closeOutput() {
    embedded_.reset();
    bitmaps_.reset();
    file_.reset();
    pages_.clear();
    pageOpen_ = false;
    inPath_ = false;
    path_.clear();
    documentOpen_ = false;
}

void PdfDevice::abortDocument() {
    if (sink_)
        sink_->cancel();
    sink_.reset();
    closeOutput();
}

Expected<SpoolReceipt> PdfDevice::endDocument() {
    if (!documentOpen_)
        return Failure{"no document was started"};
    // A document that drew nothing is still one blank page.
    ensurePage();
    if (outputStatus().ok())
        finishDocument();
    const std::string problem = outputStatus().error();
    if (!problem.empty()) {
        abortDocument();
        failure_ = problem;
        return Failure{problem};
    }
    Expected<SpoolReceipt> result = sink_->finish();
    if (!result.ok())
        noteFailure(result.error());
    else
        result->missingGlyphs.assign(missing_.begin(), missing_.end());
    sink_.reset();
    closeOutput();
    return result;
}

}  // namespace quillet
