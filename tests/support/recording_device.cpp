/*
 * Implements a print device that keeps an ordered log in place of output. Setters and drawing
 * calls append an entry each, and some also update the current font, character box or alignment
 * that later measuring relies on. Measuring uses the supplied metrics and that state, so the font,
 * box and alignment must be set before text is measured or drawn. The log can then be read as
 * entries, as counts, or replayed into the texts drawn with their colour and font.
 */
#include "support/recording_device.h"

#include <cmath>
#include <sstream>

#include "device/text_codec.h"
#include "device/text_decoration.h"

namespace quillet {

// Numbers follow the op bare, the other fields only when filled: a draw of "Hi" at 100,200 gives
// charStringAt 100 200 "Hi". An empty draw still ends in "", so it stays visible as a draw.
std::string RecordedCall::toString() const {
    std::ostringstream out;
    out << op;
    for (const int64_t a : args)
        out << ' ' << a;
    if (!face.empty())
        out << " face=" << face;
    if (!points.empty()) {
        out << " points=";
        for (const POINTL& p : points)
            out << '(' << p.x << ',' << p.y << ')';
    }
    if (!text.empty() || op == "charStringAt")
        out << " \"" << encodeUtf8(text) << '"';
    return out.str();
}

// The metrics are held by reference and must outlive the device.
RecordingDevice::RecordingDevice(SIZEL pageSize, GlyphMetrics& metrics)
    : pageSize_(pageSize), metrics_(metrics) {}

void RecordingDevice::record(RecordedCall call) {
    calls_.push_back(std::move(call));
}

// An id with no font created measures as Courier. The default is static because a reference to it
// is returned.
const FATTRS& RecordingDevice::currentFont() const {
    static const FATTRS kDefault = makeOutlineFattrs("Courier");
    const auto it = fonts_.find(charSet_);
    return it == fonts_.end() ? kDefault : it->second;
}

const FATTRS* RecordingDevice::font(int32_t lcid) const {
    const auto it = fonts_.find(lcid);
    return it == fonts_.end() ? nullptr : &it->second;
}

// The order of the numbers matters: drawnTexts() reads the id from args[0] and the selection flags
// from args[1]. Creating an id again replaces its font.
void RecordingDevice::createLogFont(int32_t lcid, const FATTRS& attrs) {
    fonts_[lcid] = attrs;
    record({"createLogFont",
            {lcid, attrs.fsSelection, attrs.usCodePage, attrs.fsFontUse},
            {},
            std::string(fixedText(attrs.szFacename)),
            {}});
}

void RecordingDevice::setCharSet(int32_t lcid) {
    charSet_ = lcid;
    record({"setCharSet", {lcid}, {}, {}, {}});
}

void RecordingDevice::setCharBox(SIZEF box) {
    charBox_ = box;
    record({"setCharBox", {box.cx, box.cy}, {}, {}, {}});
}

void RecordingDevice::setTextAlignment(int32_t horizontal, int32_t vertical) {
    horizontalAlign_ = horizontal;
    verticalAlign_ = vertical;
    record({"setTextAlignment", {horizontal, vertical}, {}, {}, {}});
}

void RecordingDevice::charAdvances(std::u32string_view text, std::vector<double>& advances) {
    advances.clear();
    // The box is 16.16 fixed point: a cx of 655360 is an em of 10 units, so an advance of 0.6 em
    // becomes 6. The advances stay unrounded.
    const double em = static_cast<double>(charBox_.cx) / 65536.0;
    const FATTRS& font = currentFont();
    for (const char32_t c : text)
        advances.push_back(metrics_.advanceEm(font, c) * em);
    if (recordQueries_)
        record({"charAdvances", {}, std::u32string(text), {}, {}});
}

TextBox RecordingDevice::queryTextBox(std::u32string_view text) {
    std::vector<double> advances;
    // Logging is off during the inner charAdvances() call, so one query leaves one entry, not two.
    // The caller's setting is put back before it is tested below.
    const bool was = recordQueries_;
    recordQueries_ = false;
    charAdvances(text, advances);
    recordQueries_ = was;
    const TextBox box = textBoxFor(advances, charBox_, metrics_.descenderEm(currentFont()));
    if (recordQueries_)
        record({"queryTextBox", {box[TXTBOX_BOTTOMRIGHT].x}, std::u32string(text), {}, {}});
    return box;
}

// The text is logged first, so its decoration strokes follow it directly in the log.
void RecordingDevice::charStringAt(POINTL point, std::u32string_view text) {
    record({"charStringAt", {point.x, point.y}, std::u32string(text), {}, {}});
    recordDecorations(point, text);
}

void RecordingDevice::setTextColor(uint32_t rgb) {
    record({"setTextColor", {rgb}, {}, {}, {}});
}

// A mark of 0 means none was set, and then the answer is true for any text.
bool RecordingDevice::drawsRunsApart(std::u32string_view text) {
    return wholeTextMark_ == 0 || text.find(wholeTextMark_) == std::u32string_view::npos;
}

// Replays the log from its start and not from the device's current state. After clear(), fonts,
// character set and colour set earlier are unknown here, so texts get colour 0 and no face until
// those calls are made again.
std::vector<DrawnText> RecordingDevice::drawnTexts() const {
    std::vector<DrawnText> drawn;
    // Points into calls_, which does not change during the replay. A later createLogFont for the
    // same id takes over for the texts after it.
    std::map<int64_t, const RecordedCall*> fonts;
    int64_t charSet = 0;
    uint32_t colour = 0;
    for (const RecordedCall& call : calls_) {
        if (call.op == "createLogFont")
            fonts[call.args[0]] = &call;
        else if (call.op == "setCharSet")
            charSet = call.args[0];
        else if (call.op == "setTextColor")
            colour = static_cast<uint32_t>(call.args[0]);
        else if (call.op == "charStringAt") {
            DrawnText text{{static_cast<int32_t>(call.args[0]), static_cast<int32_t>(call.args[1])},
                           call.text,
                           colour,
                           {},
                           false,
                           false};
            // Without a logged font the face stays empty, although measuring would have used
            // Courier.
            if (const auto it = fonts.find(charSet); it != fonts.end()) {
                text.face = it->second->face;
                text.bold = (it->second->args[1] & FATTR_SEL_BOLD) != 0;
                text.italic = (it->second->args[1] & FATTR_SEL_ITALIC) != 0;
                text.underline = (it->second->args[1] & FATTR_SEL_UNDERSCORE) != 0;
                text.strikeout = (it->second->args[1] & FATTR_SEL_STRIKEOUT) != 0;
            }
            drawn.push_back(std::move(text));
        }
    }
    return drawn;
}

// The underline and strikeout strokes the run gets, placed as the PDF device places them:
// "decorationStroke xLeft xRight yCentre thickness", each rounded to a page unit.
void RecordingDevice::recordDecorations(POINTL point, std::u32string_view text) {
    const FATTRS& font = currentFont();
    if ((font.fsSelection & (FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT)) == 0 || text.empty())
        return;
    std::vector<double> advances;
    // The width is measured for the device's own use and must not show up in the log as a query by
    // the caller.
    const bool was = recordQueries_;
    recordQueries_ = false;
    charAdvances(text, advances);
    recordQueries_ = was;
    const int32_t width = textWidthFromAdvances(advances);
    // x becomes the left edge of the run. For a point at 1000 and a width of 300, centred text
    // starts at 850 and right-aligned text at 700; other alignments start at the point.
    double x = point.x;
    if (horizontalAlign_ == TA_CENTER)
        x -= width / 2.0;
    if (horizontalAlign_ == TA_RIGHT)
        x -= width;
    // Under TA_BOTTOM the point marks the bottom of the text, so the descent is added to reach the
    // baseline: y 500 with a descent of 20 gives 520. Other alignments take y as the baseline
    // itself.
    double baseline = point.y;
    if (verticalAlign_ == TA_BOTTOM)
        baseline += textDescent(charBox_, metrics_.descenderEm(font));
    const DecorationStrokes strokes = decorationStrokes(
        font.fsSelection, metrics_.decorationMetrics(font), charBox_, x, baseline, width);
    for (const DecorationStroke& s : strokes) {
        // llround rounds halves away from zero, so a left edge of 849.5 is logged as 850.
        record({"decorationStroke",
                {std::llround(s.xLeft), std::llround(s.xRight), std::llround(s.yCentre),
                 std::llround(s.thickness)},
                {},
                {},
                {}});
    }
}

void RecordingDevice::setLineEnd(int32_t lineEnd) {
    record({"setLineEnd", {lineEnd}, {}, {}, {}});
}

void RecordingDevice::setLineWidthGeom(int32_t width) {
    record({"setLineWidthGeom", {width}, {}, {}, {}});
}

void RecordingDevice::setAreaColor(int32_t colour) {
    areaColor_ = colour;
    record({"setAreaColor", {colour}, {}, {}, {}});
}

void RecordingDevice::move(POINTL point) {
    record({"move", {point.x, point.y}, {}, {}, {}});
}
void RecordingDevice::beginPath() {
    record({"beginPath", {}, {}, {}, {}});
}
void RecordingDevice::endPath() {
    record({"endPath", {}, {}, {}, {}});
}

void RecordingDevice::polyLine(std::span<const POINTL> points) {
    record({"polyLine", {}, {}, {}, std::vector<POINTL>(points.begin(), points.end())});
}

void RecordingDevice::fillPath() {
    record({"fillPath", {}, {}, {}, {}});
}
void RecordingDevice::strokePath() {
    record({"strokePath", {}, {}, {}, {}});
}

// The size returned is the same whether or not the query is logged.
SIZEL RecordingDevice::queryPageSize() {
    if (recordQueries_)
        record({"queryPageSize", {}, {}, {}, {}});
    return pageSize_;
}

void RecordingDevice::startDocument(std::string_view name) {
    record({"startDocument", {}, decodeLine(name), {}, {}});
}

void RecordingDevice::newFrame() {
    record({"newFrame", {}, {}, {}, {}});
}
void RecordingDevice::abortDocument() {
    record({"abortDocument", {}, {}, {}, {}});
}

// The call is logged even when it fails. A reason given to failWith() stays in force through
// clear(), which empties only the log.
Expected<SpoolReceipt> RecordingDevice::endDocument() {
    record({"endDocument", {}, {}, {}, {}});
    if (!failure_.empty())
        return Failure{failure_};
    return SpoolReceipt{};
}

// Returns copies, so the result stays usable after more calls or a clear().
std::vector<RecordedCall> RecordingDevice::callsNamed(std::string_view op) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls_)
        if (c.op == op)
            out.push_back(c);
    return out;
}

// Matches the whole op name, so a misspelt one counts as 0.
std::size_t RecordingDevice::count(std::string_view op) const {
    std::size_t n = 0;
    for (const RecordedCall& c : calls_)
        if (c.op == op)
            ++n;
    return n;
}

}  // namespace quillet
