/*
 * Measures a run of text and lays it out, leaving the marks on the page to derived devices.
 * charStringAt drives the work: place measures the run into advances_ and aligns it, shapes picks
 * plain glyphs or the shaper, and decorations come last. Fonts are resolved lazily: setCharSet and
 * createLogFont swap or drop cached pointers, and currentFont and currentAttrs fill them when next
 * asked. The line shaped last is kept, so measuring and then drawing it shapes it once.
 */
#include "pdf/measuring_device.h"

#include "fonts/shaping_need.h"

namespace quillet {

const char* const kPdfCreator = "Quillet/2 " QUILLET_VERSION;

MeasuringDevice::MeasuringDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts)
    : form_(form), fonts_(std::move(fonts)) {
    if (!fonts_)
        fonts_ = std::make_shared<FontLibrary>();
}

void MeasuringDevice::charStringAt(POINTL point, std::u32string_view text) {
    if (text.empty() || !readyToDraw())
        return;
    // Has to come before the glyphs are shown: it leaves this run's advances in advances_, and
    // PdfDevice::showGlyphRuns steps from glyph to glyph by them.
    const auto [x, baseline, width] = place(point, text);
    current_ = point;
    const FATTRS& attrs = currentAttrs();
    const bool outlined = (attrs.fsSelection & FATTR_SEL_OUTLINE) != 0;
    const DecorationMetrics metrics = currentFont().decorationMetrics();
    const double outlinePen = outlined ? outlinePenWidth(metrics, charBox_) : 0.0;
    if (shapes(text))
        showShapedRuns(text, x, baseline, outlinePen);
    else
        showGlyphRuns(text, x, baseline, outlinePen);
    drawDecorations(decorationStrokes(attrs.fsSelection, metrics, charBox_, x, baseline, width));
}

bool MeasuringDevice::drawsRunsApart(std::u32string_view text) {
    return !shapes(text);
}

bool MeasuringDevice::shapes(std::u32string_view text) const {
    return direction_ == TextDirection::rightToLeft || needsShaping(text);
}

TextDirection MeasuringDevice::firstStrongDirection(std::u32string_view text) {
    return startsRightToLeft(text) ? TextDirection::rightToLeft : TextDirection::leftToRight;
}

namespace {
constexpr int32_t kResolvedIds = 64;
}  // namespace

void MeasuringDevice::createLogFont(int32_t lcid, const FATTRS& attrs) {
    logFonts_[lcid] = attrs;
    if (lcid >= 0 && static_cast<std::size_t>(lcid) < resolved_.size())
        resolved_[static_cast<std::size_t>(lcid)] = nullptr;
    // Redefining the id in use drops both pointers: font_ was chosen from the old attributes, and
    // attrs_ may point at the default that currentAttrs uses for an unknown id.
    if (lcid == charSet_) {
        font_ = nullptr;
        attrs_ = nullptr;
    }
}

void MeasuringDevice::setCharSet(int32_t lcid) {
    charSet_ = lcid;
    attrs_ = nullptr;
    font_ = lcid >= 0 && static_cast<std::size_t>(lcid) < resolved_.size()
                ? resolved_[static_cast<std::size_t>(lcid)]
                : nullptr;
}

void MeasuringDevice::setTextAlignment(int32_t horizontal, int32_t vertical) {
    horizontalAlign_ = horizontal;
    verticalAlign_ = vertical;
}

const FATTRS& MeasuringDevice::currentAttrs() const {
    static const FATTRS kDefault = makeOutlineFattrs("Courier");
    if (attrs_ == nullptr) {
        const auto it = logFonts_.find(charSet_);
        attrs_ = it == logFonts_.end() ? &kDefault : &it->second;
    }
    return *attrs_;
}

LogicalFont& MeasuringDevice::currentFont() {
    if (font_ == nullptr) {
        font_ = &fonts_->font(currentAttrs());
        // Ids 0 to 63 are remembered, and the vector grows only as far as needed: id 5 makes it
        // six entries long. Any other id is looked up in the library again after each setCharSet.
        if (charSet_ >= 0 && charSet_ < kResolvedIds) {
            if (resolved_.size() <= static_cast<std::size_t>(charSet_))
                resolved_.resize(static_cast<std::size_t>(charSet_) + 1, nullptr);
            resolved_[static_cast<std::size_t>(charSet_)] = font_;
        }
    }
    return *font_;
}

const ShapedText& MeasuringDevice::shaped(std::u32string_view text) {
    LogicalFont& font = currentFont();
    // The character box is not part of the key, because advances are kept in em and scaled
    // afterwards. The returned reference is to shaped_, so the next call with another font, text
    // or direction overwrites it.
    if (shapedFont_ != &font || shapedText_ != text || shapedDirection_ != direction_) {
        fonts_->shape(font, text, shaped_, direction_ == TextDirection::rightToLeft);
        shapedFont_ = &font;
        shapedDirection_ = direction_;
        shapedText_.assign(text);
    }
    return shaped_;
}

void MeasuringDevice::clusterStarts(std::u32string_view text, std::vector<uint8_t>& starts) {
    if (!shapes(text)) {
        starts.assign(text.size(), 1);
        return;
    }
    // Only the starts are wanted, so the em is 0 and advances_ serves as scratch space. Advances
    // measured earlier are lost; place measures again before drawing.
    clusterAdvances(shaped(text), text.size(), 0.0, advances_, starts);
}

void MeasuringDevice::charAdvances(std::u32string_view text, std::vector<double>& advances) {
    const double em = emWidth();
    if (shapes(text)) {
        clusterAdvances(shaped(text), text.size(), em, advances, starts_);
        return;
    }
    advances.resize(text.size());
    LogicalFont& font = currentFont();
    double* out = advances.data();
    for (const char32_t c : text)
        *out++ = font.glyph(c).advanceEm * em;
}

TextBox MeasuringDevice::queryTextBox(std::u32string_view text) {
    charAdvances(text, advances_);
    return textBoxFor(advances_, charBox_, currentFont().descenderEm());
}

MeasuringDevice::Placement MeasuringDevice::place(POINTL point, std::u32string_view text) {
    charAdvances(text, advances_);
    Placement at;
    at.width = textWidthFromAdvances(advances_);
    at.x = point.x;
    // With a width of 300 and point.x at 1000, centred text starts at 850 and right-aligned text
    // at 700.
    if (horizontalAlign_ == TA_CENTER)
        at.x -= at.width / 2.0;
    if (horizontalAlign_ == TA_RIGHT)
        at.x -= at.width;
    at.baseline = point.y;
    // For TA_BOTTOM the point marks the bottom of the box, so the baseline lies above it by the
    // descent. With any other vertical alignment the point is on the baseline.
    if (verticalAlign_ == TA_BOTTOM)
        at.baseline += textDescent(charBox_, currentFont().descenderEm());
    return at;
}

SIZEL MeasuringDevice::queryPageSize() {
    return {(form_.xRightClip - form_.xLeftClip) * 100, (form_.yTopClip - form_.yBottomClip) * 100};
}

}  // namespace quillet
