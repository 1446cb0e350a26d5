#include "pdf/pdf_device.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "base/translation.h"
#include "device/text_codec.h"
#include "device/text_decoration.h"
#include "fonts/face_facts.h"
#include "fonts/shaping_need.h"
#include "pdf/paper_points.h"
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
// Colours whose operators are kept; past that the store starts afresh.
constexpr std::size_t kKnownColours = 512;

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

// D:YYYYMMDDHHmmSS+HH'mm', the local time with its offset from UTC; with xmp,
// YYYY-MM-DDTHH:mm:SS+HH:mm, the same time as metadata writes it.
std::string pdfDate(std::time_t when, bool xmp = false) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, xmp ? "%Y-%m-%dT%H:%M:%S%z" : "D:%Y%m%d%H%M%S%z", &local);
    std::string text = stamp;
    if (text.size() >= 5) {
        text.insert(text.size() - 2, xmp ? ":" : "'");
        if (!xmp)
            text += '\'';
    }
    return text;
}

// Text for an XML element's content.
std::string xmlText(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c == U'<')
            out += "&lt;";
        else if (c == U'>')
            out += "&gt;";
        else if (c == U'&')
            out += "&amp;";
        else if (c < 0x20 && c != U'\t')
            out += ' ';  // XML 1.0 has no other control characters
        else
            out += encodeUtf8(std::u32string_view(&c, 1));
    }
    return out;
}

// The document's metadata: title, the program, the date, and PDF/UA-1 when it meets it.
std::string xmpPacket(std::u32string_view title, const std::string& isoDate, bool universal) {
    std::string x =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
        " xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n"
        "<dc:format>application/pdf</dc:format>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">";
    x += xmlText(title);
    x += "</rdf:li></rdf:Alt></dc:title>\n<xmp:CreatorTool>";
    x += xmlText(decodeLine(kPdfCreator));
    x += "</xmp:CreatorTool>\n<xmp:CreateDate>" + isoDate + "</xmp:CreateDate>\n";
    if (universal)
        x += "<pdfuaid:part>1</pdfuaid:part>\n";
    x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

}  // namespace

namespace {
constexpr int kMostDeflateWorkers = 3;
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
        // Marked content begun inside the text object ends inside it.
        if (open_ != Mark::none && openInText_)
            closeMark();
        content_ += "ET\n";
        state_.inText = false;
    }
}

// Starts (or keeps) the text object, inside the marked sequence the text belongs to; true
// when a new text object was begun, whose text position must be set.
bool PdfDevice::prepareText() {
    if (!state_.inText) {
        if (marksOutsideText_) {
            syncMark();
            beginText();
            return true;
        }
        if (tagging() && open_ != Mark::none && markChanges())
            closeMark();
        beginText();
        syncMark();
        return true;
    }
    return syncMark();
}

// Greys are written as greys (g, G), so a black-only page reads as before; other colours as
// RGB (rg, RG).
void PdfDevice::setColour(uint32_t rgb) {
    if (rgb == state_.colour)
        return;
    state_.colour = rgb;
    if (const auto known = colourText_.find(rgb); known != colourText_.end()) {
        content_ += known->second;
        return;
    }
    if (colourText_.size() >= kKnownColours)
        colourText_.clear();
    std::string& text = colourText_[rgb];
    const double r = channel(rgb, 16), g = channel(rgb, 8), b = channel(rgb, 0);
    const bool grey = r == g && g == b;
    for (const char* op : grey ? std::array{" g ", " G\n"} : std::array{" rg ", " RG\n"}) {
        appendPdfNumber(text, r);
        if (!grey) {
            text += ' ';
            appendPdfNumber(text, g);
            text += ' ';
            appendPdfNumber(text, b);
        }
        text += op;
    }
    content_ += text;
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
    SlotStyle& s = slotStyle(slot);
    const double width = emWidth(), height = emHeight();
    if (width != s.matrixWidth || height != s.matrixHeight) {
        s.matrixWidth = width;
        s.matrixHeight = height;
        s.matrixText.clear();
        appendPdfNumber(s.matrixText, width * s.xx, 3);
        s.matrixText += ' ';
        appendPdfNumber(s.matrixText, height * s.yx, 3);
        s.matrixText += ' ';
        appendPdfNumber(s.matrixText, width * s.xy, 3);
        s.matrixText += ' ';
        appendPdfNumber(s.matrixText, height * s.yy, 3);
        s.matrixText += ' ';
    }
    content_ += s.matrixText;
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
        noteFailure(formatted(_("no usable font for \"%1\""),
                              {std::string(fixedText(currentAttrs().szFacename))}));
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
        const bool restarted = prepareText();
        useFont(resource);
        if (outlinePen > 0) {
            setLineStyle(outlinePen, state_.cap < 0 ? kButtCap : state_.cap, kRoundJoin);
            setRenderMode(kStrokeText);
        } else if (state_.renderMode == kStrokeText) {
            setRenderMode(kFillText);
        }
        if (!placed || restarted)
            textMatrix(runX, baseline, slot);
        content_ += '(';
        appendGlyphCodes(content_, glyphIds_);
        content_ += ") Tj\n";
        glyphIds_.clear();
        placed = false;
    };
    // Text whose stands (a tab's blanks) it draws whole goes in one sequence of the line
    // that gives its text, stands and all: a sequence per stand and per piece between them
    // cost several times the bytes.
    const std::size_t end = readingCursor_ + text.size();
    const bool covering = reading_ && coversItsStands(text, font);
    if (covering) {
        lineActualText_ = readingText(text);
        newLineMark_ = true;
    }
    // Where the marks change next, counted as readingCursor_ counts: a run drawn apart
    // starts with its own marks.
    std::size_t boundary = reading_ ? readingCursor_ : SIZE_MAX;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (readingCursor_ + i >= boundary) {
            // The glyphs after the boundary go on from where the text position is.
            const bool continues = !glyphIds_.empty();
            flush();
            placed = continues;
            if (covering) {
                const bool prefix = readingCursor_ + i < readingPrefix_;
                want_ = prefix ? Mark::layout : Mark::line;
                boundary = prefix ? readingPrefix_ : SIZE_MAX;
            } else {
                markAt(readingCursor_ + i);
                boundary = nextMarkBoundary(readingCursor_ + i);
            }
        }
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
    if (covering) {
        while (nextStand_ < readingStands_.size() && readingStands_[nextStand_].at < end)
            ++nextStand_;
        newLineMark_ = true;
    }
    if (reading_) {
        closeStand();
        readingCursor_ = end;
    }
    state_.drawn = true;
    drawMissingBoxes(baseline);
}

// Whether text (drawn from readingCursor_ on) can go in one sequence that gives its text:
// it holds a stand past the prefix, every stand that touches it is drawn and ends inside
// it, none begins where it ends (readingText would take that one in), no stand is open from
// text before, and every glyph is an outline glyph (a picture or a missing glyph's box
// carries text of its own).
bool PdfDevice::coversItsStands(std::u32string_view text, LogicalFont& font) {
    const std::size_t begin = readingCursor_, end = readingCursor_ + text.size();
    if (standOpen_)
        return false;
    bool any = false;
    for (std::size_t i = nextStand_; i < readingStands_.size(); ++i) {
        const TextStand& stand = readingStands_[i];
        if (stand.at > end)
            break;
        if (stand.length > 0 && stand.at + stand.length <= begin)
            continue;  // drawn before
        if (stand.length == 0 || stand.at < begin || stand.at < readingPrefix_ ||
            stand.at + stand.length > end || stand.at == end)
            return false;
        any = true;
    }
    if (!any)
        return false;
    for (const char32_t c : text) {
        const GlyphChoice& g = font.glyph(c);
        if (g.glyphIndex == 0 || isBitmapSlot(g.slot))
            return false;
    }
    return true;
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
    // The line's text goes in one sequence that gives it in logical order, whatever order
    // the glyphs are drawn in; its prefix is an artifact.
    const std::size_t prefix =
        reading_ ? readingPrefix_ - std::min(readingPrefix_, readingCursor_) : 0;
    if (reading_) {
        closeStand();
        lineActualText_ = readingText(text);
        newLineMark_ = true;
        coveringShaped_ = true;
        // Its sequences begin outside the text object, so a picture among the glyphs, which
        // ends the text object, does not end them.
        endText();
        marksOutsideText_ = true;
    }
    for (const ShapedRun& run : line.runs) {
        prepareText();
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
            if (reading_) {
                want_ = glyphs[i].cluster < prefix ? Mark::layout : Mark::line;
                prepareText();
            }
            showCluster(run, glyphs.subspan(i, j - i), clusterText(run, glyphs, i, text), x,
                        baseline);
            i = j;
        }
    }
    if (reading_) {
        readingCursor_ += text.size();
        coveringShaped_ = false;
        marksOutsideText_ = false;
        newLineMark_ = true;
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
        // A line sequence that gives its whole text needs no text under the picture.
        if (drawn && !coveringShaped_)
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
    // Inside a line sequence that gives the text, the glyphs need not give it again.
    const bool marked = drawn > 0 && !mapped && !(reading_ && open_ == Mark::line);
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

PdfDevice::SlotStyle& PdfDevice::slotStyle(uint32_t slot) {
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
    syncMark();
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
    prepareText();
    setRenderMode(kInvisibleText);
    useFont(resource);
    textMatrix(x, baseline, blank.slot);
    content_ += "/Span << /ActualText ";
    content_ += pdfTextString(chars);
    content_ += " >> BDC\n<";
    appendHex4(content_, blank.glyphIndex);
    content_ += "> Tj\nEMC\n";
    embedded_->noteGlyph(resource, blank.glyphIndex, U" ");
    setRenderMode(mode < 0 ? kFillText : mode);
}

// Underline and strikeout: filled bars under and through the run, drawn after the glyphs.
void PdfDevice::drawDecorations(const DecorationStrokes& strokes) {
    if (strokes.count == 0)
        return;
    endText();
    syncMark();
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
    syncMark();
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
    syncMark();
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

// ---- structure marks -----------------------------------------------------------------------

void PdfDevice::beginFile(std::u32string_view title, std::string_view lang) {
    if (!documentOpen_)
        return;
    if (structure_) {
        closeStand();
        structure_->beginFile(title, lang);
        return;
    }
    // Tagging is for a whole document: once its output is open untagged, it stays so.
    if (file_ || wantTags_)
        return;
    wantTags_ = true;
    firstTitle_ = title;
    firstLanguage_ = lang;
}

void PdfDevice::beginSourceLine() {
    if (!wantTags_ || !ensurePage() || !structure_)
        return;
    structure_->beginLine();
    ++lineSerial_;
}

void PdfDevice::markLineText(const LineTextReading& reading) {
    if (!tagging())
        return;
    closeStand();
    reading_ = true;
    readingPrefix_ = reading.prefix;
    readingStands_.assign(reading.stands.begin(), reading.stands.end());
    readingCursor_ = 0;
    nextStand_ = 0;
    want_ = reading.prefix > 0 ? Mark::layout : Mark::line;
}

void PdfDevice::addUndrawnText(std::u32string_view text) {
    if (!tagging() || !ensurePage())
        return;
    closeStand();
    want_ = Mark::line;
    lineActualText_ = std::u32string(text);
    newLineMark_ = true;
    syncMark();
    closeMark();
    newLineMark_ = true;
}

void PdfDevice::markArtifact(ArtifactKind kind) {
    if (!tagging())
        return;
    closeStand();
    reading_ = false;
    want_ = kind == ArtifactKind::header   ? Mark::header
            : kind == ArtifactKind::footer ? Mark::footer
                                           : Mark::layout;
}

void PdfDevice::beginIndex() {
    if (!wantTags_ || !ensurePage() || !structure_)
        return;
    closeStand();
    structure_->beginIndex();
}

void PdfDevice::markIndexText(IndexRole role, std::u32string_view reading,
                              std::u32string_view linkText) {
    if (!tagging() || !ensurePage())
        return;
    closeStand();
    reading_ = false;
    structure_->beginIndexElement(role);
    ++lineSerial_;
    want_ = Mark::line;
    // The element's pieces stay in its one sequence, which gives them as reading says.
    if (!reading.empty())
        lineActualText_ = std::u32string(reading);
    linkText_ = linkText;
}

namespace {

// A sequence's actual text, short where it can be: printable ASCII and tabs (a tab's blanks,
// the commonest) as a literal string, which reads the same in PDFDocEncoding; anything else
// as UTF-16.
void appendActualText(std::string& out, std::u32string_view text) {
    const bool plain = std::all_of(
        text.begin(), text.end(), [](char32_t c) { return c == U'\t' || (c >= 0x20 && c < 0x7F); });
    if (!plain) {
        out += pdfTextString(text);
        return;
    }
    out += '(';
    for (const char32_t c : text) {
        if (c == U'\t') {
            out += "\\t";
            continue;
        }
        if (c == U'(' || c == U')' || c == U'\\')
            out += '\\';
        out += static_cast<char>(c);
    }
    out += ')';
}

}  // namespace

bool PdfDevice::markChanges() const {
    return open_ != want_ || (want_ == Mark::line && (openSerial_ != lineSerial_ || newLineMark_));
}

// Ends the open sequence and begins the one the drawing belongs to, keeping sequences and
// text objects nested: a sequence begun outside the text object is ended outside it. True
// when the text object had to be ended and begun again.
bool PdfDevice::syncMark() {
    if (!tagging() || !markChanges())
        return false;
    bool restarted = false;
    if (open_ != Mark::none) {
        if (!openInText_ && state_.inText) {
            endText();
            closeMark();
            if (!marksOutsideText_)
                beginText();
            restarted = true;
        } else {
            closeMark();
        }
    }
    switch (want_) {
        case Mark::line:
            // Readers take the text a sequence stands for from a Span's ActualText only.
            // A shaped line's text was given whole by its first sequence; any later one (after
            // a picture ended the text object) gives none.
            if (!lineActualText_ && coveringShaped_)
                lineActualText_.emplace();
            content_ += lineActualText_ ? "/Span<</MCID " : "/P<</MCID ";
            appendPdfInteger(content_, structure_->lineMark());
            if (lineActualText_) {
                content_ += "/ActualText";
                appendActualText(content_, *lineActualText_);
                lineActualText_.reset();
            }
            content_ += ">>BDC\n";
            openSerial_ = lineSerial_;
            newLineMark_ = false;
            break;
        case Mark::header:
            content_ += "/Artifact << /Type /Pagination /Subtype /Header >> BDC\n";
            break;
        case Mark::footer:
            content_ += "/Artifact << /Type /Pagination /Subtype /Footer >> BDC\n";
            break;
        case Mark::layout:
        case Mark::none:
            content_ += "/Artifact BMC\n";
            break;
    }
    open_ = want_ == Mark::none ? Mark::layout : want_;
    openInText_ = state_.inText;
    if (restarted && !state_.inText)
        beginText();
    return restarted;
}

void PdfDevice::closeMark() {
    if (open_ == Mark::none)
        return;
    content_ += "EMC\n";
    open_ = Mark::none;
}

// Glyphs that stand for other text (a tab's blanks for the tab) go in a sequence of the line
// of their own that gives that text: not nested in another, which some readers lose their
// way in.
void PdfDevice::openStand(std::u32string_view text) {
    lineActualText_ = std::u32string(text);
    newLineMark_ = true;
    standOpen_ = true;
}

void PdfDevice::closeStand() {
    if (standOpen_) {
        newLineMark_ = true;
        standOpen_ = false;
    }
}

// The next character, at or after at, where the prefix ends or a stand begins or ends.
std::size_t PdfDevice::nextMarkBoundary(std::size_t at) const {
    std::size_t boundary = SIZE_MAX;
    if (at < readingPrefix_)
        boundary = readingPrefix_;
    if (standOpen_)
        boundary = std::min(boundary, standEnd_);
    if (nextStand_ < readingStands_.size())
        boundary = std::min(boundary, std::max(readingStands_[nextStand_].at, at));
    return boundary;
}

// The marks of the character at: the prefix or the line's text, and the stands it begins.
void PdfDevice::markAt(std::size_t at) {
    if (standOpen_ && at >= standEnd_)
        closeStand();
    want_ = at < readingPrefix_ ? Mark::layout : Mark::line;
    while (nextStand_ < readingStands_.size() && readingStands_[nextStand_].at <= at) {
        const TextStand& stand = readingStands_[nextStand_++];
        if (stand.length > 0 && stand.at + stand.length <= at)
            continue;  // drawn before
        closeStand();
        if (stand.length == 0) {
            addUndrawnText(stand.text);
            continue;
        }
        openStand(stand.text);
        standEnd_ = stand.at + stand.length;
    }
}

// The file's text that text (drawn from readingCursor_ on) shows: past the prefix, with
// each stand's text in place of its characters.
std::u32string PdfDevice::readingText(std::u32string_view text) const {
    std::u32string out;
    const std::size_t begin = readingCursor_, end = readingCursor_ + text.size();
    std::size_t at = std::max(begin, readingPrefix_);
    for (const TextStand& stand : readingStands_) {
        if (stand.at < at || stand.at > end)
            continue;
        out.append(text.substr(at - begin, stand.at - at));
        out += stand.text;
        at = std::min(end, stand.at + stand.length);
    }
    if (at < end)
        out.append(text.substr(at - begin));
    return out;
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
        return Status::failure(why.empty() ? _("the output could not be written") : why);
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
    wantTags_ = false;
}

// Opens the output with the first page that has something on it, then each page's content.
bool PdfDevice::ensurePage() {
    if (!documentOpen_ || !outputStatus().ok())
        return false;
    if (!file_) {
        if (form_.cx <= 0 || form_.cy <= 0) {
            noteFailure(_("the form has no size"));
            return false;
        }
        sink_ = openSink_ ? openSink_() : nullptr;
        if (!sink_ || !sink_->error().empty()) {
            noteFailure(sink_ ? sink_->error() : _("the output could not be opened"));
            if (sink_)
                sink_->cancel();
            sink_.reset();
            return false;
        }
        // This thread draws; the others deflate, a few at most: deflate takes about a third of
        // a job's time, so two workers keep up with the drawing, and each more costs memory
        // (its compressor, its heap) and brings no speed.
        file_ =
            std::make_unique<PdfFile>(*sink_, std::clamp(jobThreads_ - 1, 0, kMostDeflateWorkers));
        embedded_ = std::make_unique<EmbeddedFonts>(*fonts_);
        bitmaps_ = std::make_unique<BitmapGlyphs>();
        catalog_ = file_->reserve();
        pageTree_ = file_->reserve();
        resources_ = file_->reserve();
        if (wantTags_) {
            structure_ = std::make_unique<StructureTree>(*file_);
            structure_->beginFile(firstTitle_, firstLanguage_);
        }
    }
    if (!pageOpen_) {
        content_.clear();
        state_ = PageState{};
        if (tagging()) {
            pageObject_ = file_->reserve();
            structure_->beginPage(pageObject_);
            want_ = Mark::layout;
            open_ = Mark::none;
            standOpen_ = false;
        }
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
    closeMark();
    const uint32_t contents = file_->reserve();
    file_->deflatedStream(contents, "", content_);
    const uint32_t page = tagging() ? pageObject_ : file_->reserve();
    std::string object =
        "<< /Type /Page /Parent " + std::to_string(pageTree_) + " 0 R /MediaBox [0 0 ";
    const PagePoints size = pagePointsOf(form_);
    appendPdfNumber(object, size.width, 4);
    object += ' ';
    appendPdfNumber(object, size.height, 4);
    object += "] /Resources " + std::to_string(resources_) + " 0 R /Contents " +
              std::to_string(contents) + " 0 R";
    if (linksWritten_ < links_.size()) {
        object += " /Annots [";
        for (; linksWritten_ < links_.size(); ++linksWritten_) {
            if (links_[linksWritten_].object == 0)
                links_[linksWritten_].object = file_->reserve();
            object += std::to_string(links_[linksWritten_].object) + " 0 R ";
        }
        object += ']';
    }
    if (tagging()) {
        object += " /StructParents ";
        appendPdfInteger(object, structure_->endPage());
        object += " /Tabs /S";
    }
    object += " >>";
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
    const std::string fontFailure = embedded_->writeAll(*file_);
    file_->object(resources_, "<< /Font << " + embedded_->resourceEntries() + ">> /XObject << " +
                                  bitmaps_->resourceEntries() +
                                  ">> /ProcSet [/PDF /Text /ImageC] >>");
    writePageTree();
    // The catalog's entries for an outline: none without one.
    std::string navigation;
    if (!outline_.empty()) {
        const uint32_t outlines = file_->reserve();
        navigation = " /Outlines " + std::to_string(outlines) + " 0 R";
        // One entry says nothing a reader needs at once.
        if (outline_.size() > 1)
            navigation += " /PageMode /UseOutlines";
        writeOutline(outlines);
    }
    writeLinks();
    const std::time_t now = std::time(nullptr);
    const std::u32string title = title_.empty() ? documentName_ : decodeLine(title_);
    if (tagging())
        writeTaggedCatalog(title, fontFailure.empty() && embedded_->everyGlyphMapped(),
                           pdfDate(now, true), navigation);
    else
        file_->object(catalog_, "<< /Type /Catalog /Pages " + std::to_string(pageTree_) + " 0 R" +
                                    navigation + " >>");
    const uint32_t info = file_->reserve();
    file_->object(info, "<< /Title " + pdfTextString(title) + " /Creator " +
                            pdfTextString(decodeLine(kPdfCreator)) + " /CreationDate (" +
                            pdfDate(now) + ") >>");
    file_->finish(catalog_, info);
}

namespace {

// A page's destination: the whole page in the window.
std::string pageDestination(uint32_t pageObject) {
    return "[" + std::to_string(pageObject) + " 0 R /Fit]";
}

}  // namespace

void PdfDevice::addOutlineEntry(std::string_view title) {
    if (documentOpen_)
        outline_.push_back({decodeLine(title), pages_.size()});
}

void PdfDevice::addPageLink(RECTL area, int32_t targetPage) {
    if (!ensurePage())
        return;
    const double x0 = form_.xLeftClip * kPointsPerMillimetre;
    const double y0 = form_.yBottomClip * kPointsPerMillimetre;
    links_.push_back({{x0 + area.xLeft * kPointsPerPageUnit, y0 + area.yBottom * kPointsPerPageUnit,
                       x0 + area.xRight * kPointsPerPageUnit, y0 + area.yTop * kPointsPerPageUnit},
                      targetPage,
                      0,
                      -1,
                      {}});
    // A tagged document's link is in the structure, as a Link element's object, and says
    // where it leads.
    if (tagging()) {
        PageLink& link = links_.back();
        link.object = file_->reserve();
        link.structParent = structure_->addLinkAnnotation(link.object);
        link.contents = linkText_.empty()
                            ? decodeLine("Page " + std::to_string(std::max(targetPage, 0) + 1))
                            : linkText_;
    }
}

// A flat outline: one entry per file, each opening on its first page. An entry whose page
// was never drawn opens on the last page.
void PdfDevice::writeOutline(uint32_t outlines) {
    std::vector<uint32_t> items(outline_.size());
    for (uint32_t& item : items)
        item = file_->reserve();
    for (std::size_t i = 0; i < outline_.size(); ++i) {
        const std::size_t page = std::min(outline_[i].page, pages_.size() - 1);
        std::string item = "<< /Title " + pdfTextString(outline_[i].title) + " /Parent " +
                           std::to_string(outlines) + " 0 R";
        if (i > 0)
            item += " /Prev " + std::to_string(items[i - 1]) + " 0 R";
        if (i + 1 < items.size())
            item += " /Next " + std::to_string(items[i + 1]) + " 0 R";
        file_->object(items[i], item + " /Dest " + pageDestination(pages_[page]) + " >>");
    }
    file_->object(outlines, "<< /Type /Outlines /First " + std::to_string(items.front()) +
                                " 0 R /Last " + std::to_string(items.back()) + " 0 R /Count " +
                                std::to_string(items.size()) + " >>");
}

void PdfDevice::writeLinks() {
    for (const PageLink& link : links_) {
        if (link.object == 0)  // on a page left out as blank
            continue;
        const auto target = static_cast<std::size_t>(std::max(link.target, 0));
        std::string annot = "<< /Type /Annot /Subtype /Link /Rect [";
        for (const double edge : link.rect) {
            appendPdfNumber(annot, edge, 4);
            annot += ' ';
        }
        annot += "] /Border [0 0 0] /Dest " +
                 pageDestination(pages_[std::min(target, pages_.size() - 1)]);
        if (link.structParent >= 0) {
            annot += " /StructParent " + std::to_string(link.structParent) + " /Contents " +
                     pdfTextString(link.contents);
        }
        annot += " >>";
        file_->object(link.object, annot);
    }
}

// The catalog of a tagged document: its structure, language and metadata, and the title
// shown in a viewer's window (an accessible document names itself).
void PdfDevice::writeTaggedCatalog(std::u32string_view title, bool universal,
                                   const std::string& isoDate, const std::string& navigation) {
    structure_->finish();
    const uint32_t metadata = file_->reserve();
    const std::string xmp = xmpPacket(title, isoDate, universal);
    file_->object(metadata, "<< /Type /Metadata /Subtype /XML /Length " +
                                std::to_string(xmp.size()) + " >>\nstream\n" + xmp + "\nendstream");
    std::string lang;
    for (const char c : structure_->language()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            lang += c;
    }
    file_->object(catalog_, "<< /Type /Catalog /Pages " + std::to_string(pageTree_) +
                                " 0 R /StructTreeRoot " + std::to_string(structure_->root()) +
                                " 0 R /MarkInfo << /Marked true >> /Lang (" +
                                (lang.empty() ? std::string("en") : lang) +
                                ") /ViewerPreferences << /DisplayDocTitle true >> /Metadata " +
                                std::to_string(metadata) + " 0 R" + navigation + " >>");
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
    structure_.reset();
    wantTags_ = false;
    reading_ = false;
    open_ = Mark::none;
    standOpen_ = false;
    embedded_.reset();
    bitmaps_.reset();
    file_.reset();
    pages_.clear();
    outline_.clear();
    links_.clear();
    linkText_.clear();
    linksWritten_ = 0;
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
        return Failure{_("no document was started")};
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
