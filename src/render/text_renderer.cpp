#include "render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/int_clamp.h"
#include "render/line_breaks.h"
#include "render/sheet_columns.h"

namespace quillet {
namespace {

constexpr int32_t kBodyFontId = 1;

// The body font made bold (2), italic (3) or both (4), for highlighted text; underlined or
// struck out (terminal output), 4 or 8 more.
int32_t styledFontId(bool bold, bool italic, bool underline = false, bool strikeout = false) {
    return kBodyFontId + (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0) +
           (strikeout ? 8 : 0);
}

struct StyledRun {
    std::size_t start = 0;  // characters of the working line
    std::size_t end = 0;
    const TextStyle* style = nullptr;
    double offset = 0.0;  // the advances before it, from the line's start
};

// The output line being laid out: the prefix and the source text it still has to place.
struct OutputLine {
    std::u32string text;          // the source line (or carried rest), without prefix
    std::vector<uint8_t> styles;  // one per character of text, when the lines are styled
    std::size_t firstUnplaced = 0;
    std::size_t segmentEnd = 0;     // the page break ending the text being placed, or its end
    bool startsSourceLine = false;  // nothing of the line placed yet: it shows its number
    std::u32string working;         // prefix + text from firstUnplaced: what is measured and drawn
    std::size_t prefixLength = 0;
    std::vector<double> advances;
    std::vector<double> sums;  // of the first advances, as measuredCount left them
    std::size_t summed = 0;    // how many of advances sums covers
    bool keepsSums = false;    // the line is drawn in runs of its styles
    std::vector<uint8_t> clusterStarts;
    std::vector<double> styledAdvances;  // a bold or italic run's advances in its own face
    std::vector<StyledRun> runs;         // the runs being drawn
    TextDirection direction = TextDirection::leftToRight;  // the source line's
    std::vector<double> textAdvances;  // scratch: a right-to-left text's own advances
    std::vector<uint8_t> breakBefore;  // where text may break, once asked for
    bool breaksKnown = false;
    std::vector<TextStand> stands;       // text's characters that stand for others (tabs)
    std::vector<TextStand> drawnStands;  // those of the text drawn, at their drawn places
};

// Character count of the longest prefix of working whose measured width stays below the
// available width, plus the character that reaches it; the whole line when it never does.
// One pass over the running sum equals measuring every prefix with queryTextBox, because
// both sum the same advances in the same order; and for a whole number of available units,
// "the sum cut toward zero is less" is the same test as "the sum is less". With sums, sums[k]
// is left holding the sum of the first k advances, for k up to the count: the offsets the runs of a
// styled line are drawn at, summed as drawing would sum them.
std::size_t measuredCount(std::span<const double> advances, int64_t available,
                          std::vector<double>* sums) {
    const auto limit = static_cast<double>(available);
    std::size_t n = 0;
    double sum = 0.0;
    if (sums == nullptr) {
        while (n < advances.size() && sum < limit) {
            sum += advances[n];
            ++n;
        }
        return n;
    }
    sums->resize(advances.size() + 1);
    double* out = sums->data();
    out[0] = 0.0;
    while (n < advances.size() && sum < limit) {
        sum += advances[n];
        ++n;
        out[n] = sum;
    }
    return n;
}

// "%5d " of the number, right-aligned in five columns; wider numbers take more.
void appendLineNumber(std::u32string& out, int64_t number) {
    char32_t digits[24];
    std::size_t count = 0;
    const bool negative = number < 0;
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    do {
        digits[count++] = U'0' + static_cast<char32_t>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[count++] = U'-';
    for (std::size_t pad = count; pad < 5; ++pad)
        out.push_back(U' ');
    while (count > 0)
        out.push_back(digits[--count]);
    out.push_back(U' ');
}

enum class Prefix { None, Number, Continuation };

Prefix prefixFor(const RenderContext& ctx, const OutputLine& line) {
    if (!ctx.layout.lineNumbers)
        return Prefix::None;
    return line.startsSourceLine ? Prefix::Number : Prefix::Continuation;
}

// The working line holds the text up to the next page break only.
void composeWorking(const RenderContext& ctx, OutputLine& line) {
    line.working.clear();
    const Prefix prefix = prefixFor(ctx, line);
    if (prefix == Prefix::Number)
        appendLineNumber(line.working, ctx.flow.lineCounter);
    if (prefix == Prefix::Continuation)
        line.working.append(6, U' ');
    line.prefixLength = line.working.size();
    line.segmentEnd =
        std::min(line.text.find(kPageBreakMark, line.firstUnplaced), line.text.size());
    line.working.append(line.text, line.firstUnplaced, line.segmentEnd - line.firstUnplaced);
}

// Reads the next source line into line; false at end of file or on a read error.
bool readSourceLine(RenderContext& ctx, LineReader& file, std::string& bytes, std::string& visible,
                    std::vector<uint8_t>& byteStyles, OutputLine& line) {
    // Escape sequences are left out where the piece is cut: by the styler's worker, or by the
    // reader, which has read them to cut it.
    bool withoutEscapes = false;
    if (ctx.styler != nullptr) {
        if (!ctx.styler->readPiece(file, bytes, byteStyles, &withoutEscapes))
            return false;
    } else if (ctx.rules.readsEscapes && file.readsEscapes()) {
        if (!file.readLine(visible, &bytes))
            return false;
        withoutEscapes = true;
    } else if (!file.readLine(bytes)) {
        return false;
    }
    ++ctx.flow.lineCounter;
    const bool lineEnds = !bytes.empty() && bytes.back() == '\n';
    if (lineEnds)
        bytes.pop_back();
    line.text.clear();
    line.styles.clear();
    line.stands.clear();
    LineRules rules = ctx.rules;
    rules.readsEscapes = rules.readsEscapes && !withoutEscapes;
    if (ctx.styler != nullptr)
        appendStyledLineCharacters(bytes, byteStyles, rules, ctx.flow.tabColumn, line.text,
                                   line.styles, &line.stands);
    else
        appendLineCharacters(bytes, rules, ctx.flow.tabColumn, line.text, &line.stands);
    if (lineEnds)
        ctx.flow.tabColumn = 0;
    if (!ctx.flow.midLine)
        ctx.flow.lineMarked = false;
    ctx.flow.midLine = !lineEnds;
    line.firstUnplaced = 0;
    line.startsSourceLine = true;
    line.direction = lineDirection(ctx.ps, ctx.rules, line.text);
    line.breaksKnown = false;
    composeWorking(ctx, line);
    return true;
}

void takeCarry(RenderContext& ctx, OutputLine& line) {
    line.text = std::move(ctx.flow.carry);
    line.styles = std::move(ctx.flow.carryStyles);
    line.stands = std::move(ctx.flow.carryStands);
    ctx.flow.carry.clear();
    ctx.flow.carryStyles.clear();
    ctx.flow.carryStands.clear();
    line.firstUnplaced = 0;
    line.startsSourceLine = ctx.flow.carryNumbered;
    line.direction =
        ctx.flow.carryRightToLeft ? TextDirection::rightToLeft : TextDirection::leftToRight;
    line.breaksKnown = false;
    ctx.flow.carryPending = false;
    composeWorking(ctx, line);
}

void putCarry(RenderContext& ctx, const OutputLine& line) {
    ctx.flow.carryPending = true;
    ctx.flow.carry.assign(line.text, line.firstUnplaced);
    ctx.flow.carryStyles.assign(line.styles.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                          line.firstUnplaced, line.styles.size())),
                                line.styles.end());
    ctx.flow.carryNumbered = line.startsSourceLine;
    ctx.flow.carryRightToLeft = line.direction == TextDirection::rightToLeft;
    ctx.flow.carryStands.clear();
    for (const TextStand& stand : line.stands) {
        if (stand.at + stand.length <= line.firstUnplaced)
            continue;
        // A tab cut by the wrap gave its character to the part before the cut.
        const bool cut = stand.at < line.firstUnplaced;
        const std::size_t at = cut ? line.firstUnplaced : stand.at;
        ctx.flow.carryStands.push_back({at - line.firstUnplaced, stand.at + stand.length - at,
                                        cut ? std::u32string() : stand.text});
    }
}

// Tells the device once that the line being drawn began; a line begun on a page the job
// skips is told on the first page that shows it.
void markSourceLine(RenderContext& ctx) {
    if (!ctx.flow.lineMarked) {
        ctx.ps.beginSourceLine();
        ctx.flow.lineMarked = true;
    }
}

bool pageBreakEndsSegment(const OutputLine& line) {
    return line.segmentEnd < line.text.size();
}

// The form feed passed is still the line's text, after what was drawn before it.
void markPageBreak(RenderContext& ctx) {
    markSourceLine(ctx);
    ctx.ps.addUndrawnText(std::u32string(1, kPageBreakMark));
}

// Steps past the page break that ends the segment; true when text follows it on this line.
bool passPageBreak(RenderContext& ctx, OutputLine& line) {
    ctx.flow.breakPending = true;
    line.firstUnplaced = line.segmentEnd + 1;
    return line.firstUnplaced < line.text.size();
}

// How many characters of the working line go on this output line. Whatever the width, at
// least one cluster of text is placed, so a line that cannot fit still makes progress. A
// cluster's advance is all on its first character, so the character that reaches the width
// starts a cluster; only the forced first cluster needs the device's cluster bounds.
std::size_t placedCount(PresentationSpace& ps, OutputLine& line, int64_t available) {
    const std::size_t length = line.working.size();
    const std::size_t n =
        measuredCount(line.advances, available, line.keepsSums ? &line.sums : nullptr);
    line.summed = line.keepsSums ? n : 0;
    if (n == length)
        return length;
    std::size_t count = std::min(length, std::max(n - 1, line.prefixLength + 1));
    if (count == length)
        return length;
    ps.clusterStarts(line.working, line.clusterStarts);
    std::size_t back = count;
    while (back > line.prefixLength && line.clusterStarts[back] == 0)
        --back;
    if (back > line.prefixLength)
        return back;
    while (count < length && line.clusterStarts[count] == 0)
        ++count;
    return count;
}

// Whether a wrapped piece may start at character at of the working line: a break the
// line-breaking rules allow there, and never inside a cluster.
bool breaksBefore(OutputLine& line, std::size_t at) {
    if (at <= line.prefixLength || at >= line.working.size())
        return false;
    if (!line.breaksKnown) {
        lineBreakOpportunities(line.text, line.breakBefore);
        line.breaksKnown = true;
    }
    const std::size_t index = at - line.prefixLength + line.firstUnplaced;
    return index < line.breakBefore.size() && line.breakBefore[index] != 0;
}

// How many characters of the working line go on this output line when it breaks at the
// last word boundary that fits in available: blanks after the last character that fits
// hang past the edge, so the next word starts the next piece. A word longer than the line
// is cut where it reaches the edge, as without word wrapping.
std::size_t wordBreakCount(PresentationSpace& ps, OutputLine& line, int64_t available) {
    const std::size_t length = line.working.size();
    const std::size_t fits = placedCount(ps, line, available);
    std::size_t end = fits;
    while (end < length && line.working[end] == U' ')
        ++end;
    if (end == length)
        return length;
    ps.clusterStarts(line.working, line.clusterStarts);
    for (std::size_t at = end; at > line.prefixLength; --at) {
        if (line.clusterStarts[at] != 0 && breaksBefore(line, at))
            return at;
    }
    return fits;
}

void setBodyFont(RenderContext& ctx, FIXED box) {
    if (ctx.styler != nullptr) {
        // Decorated faces only for terminal output, the one styler whose styles have them.
        const int kinds = ctx.rules.readsEscapes ? 16 : 4;
        for (int kind = 1; kind < kinds; ++kind) {
            FATTRS attrs = ctx.font.attrs;
            const bool bold = (kind & 1) != 0, italic = (kind & 2) != 0;
            const bool underline = (kind & 4) != 0, strikeout = (kind & 8) != 0;
            attrs.fsSelection |= (bold ? FATTR_SEL_BOLD : 0) | (italic ? FATTR_SEL_ITALIC : 0) |
                                 (underline ? FATTR_SEL_UNDERSCORE : 0) |
                                 (strikeout ? FATTR_SEL_STRIKEOUT : 0);
            ctx.ps.createLogFont(styledFontId(bold, italic, underline, strikeout), attrs);
        }
    }
    ctx.ps.createLogFont(kBodyFontId, ctx.font.attrs);
    ctx.ps.setCharSet(kBodyFontId);
    ctx.ps.setCharBox({box, box});
}

// The style of the working line's character at, the working line holding the text from
// from; the prefix is plain.
const TextStyle& styleAt(const RenderContext& ctx, const OutputLine& line, std::size_t from,
                         std::size_t at) {
    static const TextStyle kPlain;
    if (at < line.prefixLength)
        return kPlain;
    const std::size_t index = at - line.prefixLength + from;
    return ctx.styler->style(index < line.styles.size() ? line.styles[index] : 0);
}

// The palette index of the working line's character at, or kPrefixIndex in the prefix:
// characters of one index share a style, so styles are compared only where indexes differ.
constexpr int kPrefixIndex = -1;
int indexAt(const OutputLine& line, std::size_t from, std::size_t at) {
    if (at < line.prefixLength)
        return kPrefixIndex;
    const std::size_t index = at - line.prefixLength + from;
    return index < line.styles.size() ? line.styles[index] : 0;
}

// The end of the characters from at on that share the palette index of the one at at (the
// prefix shares one of its own): a scan of the indexes alone, most of a listing being runs.
std::size_t sameIndexEnd(const OutputLine& line, std::size_t from, std::size_t at,
                         std::size_t count) {
    if (at < line.prefixLength)
        return std::min(count, line.prefixLength);
    // Characters before limit have their own index; those after it are plain (0).
    const std::size_t styled = line.styles.size() > from ? line.styles.size() - from : 0;
    const std::size_t limit = std::min(count, line.prefixLength + styled);
    const int index = indexAt(line, from, at);
    std::size_t end = at + 1;
    while (end < limit && line.styles[end - line.prefixLength + from] == index)
        ++end;
    return end >= limit && index == 0 ? count : end;
}

bool anyStyled(const RenderContext& ctx, const OutputLine& line, std::size_t from,
               std::size_t count) {
    for (std::size_t i = line.prefixLength; i < count; i = sameIndexEnd(line, from, i, count)) {
        if (styleAt(ctx, line, from, i) != TextStyle{})
            return true;
    }
    return false;
}

// The runs of one style among the first count characters of the working line.
void findRuns(const RenderContext& ctx, OutputLine& line, std::size_t from, std::size_t count) {
    line.runs.clear();
    std::size_t start = 0;
    while (start < count) {
        const TextStyle& style = styleAt(ctx, line, from, start);
        const int index = indexAt(line, from, start);
        std::size_t end = sameIndexEnd(line, from, start, count);
        // Characters of one index share a style: once one joins the run, all its run do.
        while (end < count &&
               (indexAt(line, from, end) == index || styleAt(ctx, line, from, end) == style))
            end = sameIndexEnd(line, from, end, count);
        line.runs.push_back({start, end, &style});
        start = end;
    }
}

// Draws a run in its style's face when that face advances every character exactly as the
// body face does (so the line measures as it was cut); otherwise in the body face, coloured.
void drawRun(RenderContext& ctx, POINTL at, std::u32string_view text,
             std::span<const double> bodyAdvances, const TextStyle& style,
             std::vector<double>& scratch) {
    bool styledFace = false;
    int32_t current = kBodyFontId;
    if (style.bold || style.italic) {
        current = styledFontId(style.bold, style.italic);
        ctx.ps.setCharSet(current);
        ctx.ps.charAdvances(text, scratch);
        styledFace =
            std::equal(scratch.begin(), scratch.end(), bodyAdvances.begin(), bodyAdvances.end());
    }
    // Underline and strikeout never change advances.
    const int32_t face =
        styledFace ? styledFontId(style.bold, style.italic, style.underline, style.strikeout)
                   : styledFontId(false, false, style.underline, style.strikeout);
    if (face != current)
        ctx.ps.setCharSet(face);
    ctx.ps.setTextColor(style.colour);
    ctx.ps.charStringAt(at, text);
    if (face != kBodyFontId)
        ctx.ps.setCharSet(kBodyFontId);
}

// Tells the device how the first count characters of the working line, which holds the text
// from from, read: the prefix is no text, and a tab's blanks are the tab.
void markDrawnText(RenderContext& ctx, OutputLine& line, std::size_t from, std::size_t count) {
    markSourceLine(ctx);
    const std::size_t end = from + (count - std::min(count, line.prefixLength));
    line.drawnStands.clear();
    for (const TextStand& stand : line.stands) {
        if (stand.at >= end || stand.at + stand.length <= from)
            continue;
        const std::size_t at = std::max(stand.at, from);
        const std::size_t last = std::min(stand.at + stand.length, end);
        line.drawnStands.push_back({at - from + line.prefixLength, last - at,
                                    stand.at < from ? std::u32string() : stand.text});
    }
    ctx.ps.markLineText({std::min(count, line.prefixLength), line.drawnStands});
}

// Fills the box behind a run, one line high from its bottom at y.
void drawBackground(RenderContext& ctx, int32_t xLeft, int32_t xRight, int32_t y,
                    int32_t lineHeight, uint32_t rgb) {
    const int32_t top = saturateToInt32(static_cast<int64_t>(y) + lineHeight);
    const POINTL corners[] = {{xLeft, top}, {xRight, top}, {xRight, y}, {xLeft, y}};
    ctx.ps.setAreaColor(areaColourOfRgb(rgb));
    ctx.ps.move({xLeft, y});
    ctx.ps.beginPath();
    ctx.ps.polyLine(corners);
    ctx.ps.endPath();
    ctx.ps.fillPath();
    ctx.ps.setAreaColor(CLR_BLACK);
}

// Draws the first count characters of the working line, which holds the text from from, at
// (x, y): in runs of one style at the positions their advances give, or whole when nothing
// in it is styled or the device must draw it whole.
void drawPlaced(RenderContext& ctx, OutputLine& line, std::size_t from, std::size_t count,
                int32_t x, int32_t y, int32_t lineHeight) {
    const std::u32string_view text = std::u32string_view(line.working).substr(0, count);
    markDrawnText(ctx, line, from, count);
    if (ctx.styler == nullptr || !anyStyled(ctx, line, from, count) ||
        !ctx.ps.drawsRunsApart(text)) {
        ctx.ps.charStringAt({x, y}, text);
        return;
    }
    findRuns(ctx, line, from, count);
    // Backgrounds first, so no box covers a glyph reaching into its neighbour.
    double advanced = 0.0;
    const bool summed = line.summed >= count;  // the line as measured, not widened past it
    for (StyledRun& run : line.runs) {
        const double runStart = advanced;
        run.offset = runStart;
        if (summed) {
            advanced = line.sums[run.end];
        } else {
            for (std::size_t i = run.start; i < run.end; ++i)
                advanced += line.advances[i];
        }
        if (run.style->background != kNoBackground) {
            drawBackground(ctx, saturateToInt32(x + static_cast<int64_t>(std::llround(runStart))),
                           saturateToInt32(x + static_cast<int64_t>(std::llround(advanced))), y,
                           lineHeight, run.style->background);
        }
    }
    for (const StyledRun& run : line.runs) {
        const std::span<const double> advances(line.advances.data() + run.start,
                                               run.end - run.start);
        const POINTL at{saturateToInt32(x + static_cast<int64_t>(std::llround(run.offset))), y};
        drawRun(ctx, at, text.substr(run.start, run.end - run.start), advances, *run.style,
                line.styledAdvances);
    }
    ctx.ps.setTextColor(0x000000);
}

// Draws the placed part of the working line. A right-to-left line keeps its number column
// on the left and has its text end at the column's right edge; it is drawn whole.
void drawLine(RenderContext& ctx, OutputLine& line, std::size_t from, std::size_t count,
              int32_t xLeft, int32_t xRight, int32_t y, int32_t lineHeight) {
    if (line.direction == TextDirection::leftToRight) {
        drawPlaced(ctx, line, from, count, xLeft, y, lineHeight);
        return;
    }
    // Number and text are one reading of the line, drawn in two calls.
    markDrawnText(ctx, line, from, count);
    const std::u32string_view working(line.working);
    if (line.prefixLength > 0)
        ctx.ps.charStringAt({xLeft, y}, working.substr(0, line.prefixLength));
    ctx.ps.setTextDirection(TextDirection::rightToLeft);
    ctx.ps.setTextAlignment(TA_RIGHT, TA_BOTTOM);
    ctx.ps.charStringAt({xRight, y}, working.substr(line.prefixLength, count - line.prefixLength));
    ctx.ps.setTextAlignment(TA_LEFT, TA_BOTTOM);
    ctx.ps.setTextDirection(TextDirection::leftToRight);
}

// The mark goes where the broken line goes on: at the column's right edge, or for a
// right-to-left line at the left end of its text, just after the number column. It is drawn
// on its own, an artifact, so a tagged document leaves it out of the text.
void drawContinuationMark(RenderContext& ctx, const OutputLine& line, int32_t xLeft, int32_t xRight,
                          int32_t y) {
    const std::u32string_view mark = continuationMark(line.direction);
    ctx.ps.markArtifact(ArtifactKind::layout);
    if (line.direction == TextDirection::leftToRight) {
        ctx.ps.setTextAlignment(TA_RIGHT, TA_BOTTOM);
        ctx.ps.charStringAt({xRight, y}, mark);
        ctx.ps.setTextAlignment(TA_LEFT, TA_BOTTOM);
        return;
    }
    const std::span<const double> prefix(line.advances.data(), line.prefixLength);
    const int64_t x = static_cast<int64_t>(xLeft) + textWidthFromAdvances(prefix);
    ctx.ps.charStringAt({saturateToInt32(x), y}, mark);
}

// The width kept free at the end of a line broken at a word boundary, for its mark.
int64_t markReserve(PresentationSpace& ps, std::vector<double>& scratch) {
    int64_t widest = 0;
    for (const TextDirection direction : {TextDirection::leftToRight, TextDirection::rightToLeft}) {
        ps.charAdvances(continuationMark(direction), scratch);
        double sum = 0.0;
        for (const double a : scratch)
            sum += a;
        widest = std::max(widest, static_cast<int64_t>(std::ceil(sum)));
    }
    return widest;
}

}  // namespace

TextDirection lineDirection(PresentationSpace& ps, const LineRules& rules,
                            std::u32string_view text) {
    switch (rules.direction) {
        case LineDirection::rightToLeft:
            return TextDirection::rightToLeft;
        case LineDirection::fromText:
            return ps.firstStrongDirection(text);
        case LineDirection::leftToRight:
            break;
    }
    return TextDirection::leftToRight;
}

void lineAdvances(PresentationSpace& ps, std::u32string_view line, std::size_t prefixLength,
                  TextDirection direction, std::vector<double>& advances,
                  std::vector<double>& scratch) {
    if (direction == TextDirection::leftToRight) {
        ps.charAdvances(line, advances);
        return;
    }
    ps.charAdvances(line.substr(0, prefixLength), advances);
    ps.setTextDirection(TextDirection::rightToLeft);
    ps.charAdvances(line.substr(prefixLength), scratch);
    ps.setTextDirection(TextDirection::leftToRight);
    advances.insert(advances.end(), scratch.begin(), scratch.end());
}

std::u32string_view continuationMark(TextDirection direction) {
    return direction == TextDirection::leftToRight ? U"\u21A9" : U"\u21AA";
}

std::u32string lineNumberPrefix(int64_t lineCounter) {
    std::u32string prefix;
    appendLineNumber(prefix, lineCounter);
    return prefix;
}

std::u32string continuationPrefix() {
    return U"      ";
}

AreaOutcome fillTextArea(RenderContext& ctx, int32_t xLeft, int32_t yBottom, int32_t xRight,
                         int32_t yTop, LineReader& file, bool countOnly) {
    const FIXED box = charBoxForFixedSize(ctx.font.pointSize);
    setBodyFont(ctx, box);
    const double lineHeight = static_cast<double>(box) / 65536.0;
    // 64 bits: a huge box must not wrap the position around; y only falls from yTop.
    auto y = static_cast<int64_t>(std::ceil(static_cast<double>(yTop) - 2.0 * lineHeight));
    ctx.ps.setTextAlignment(TA_LEFT, TA_BOTTOM);

    // An area that can never take a line, or a line height that never moves down, would
    // make the job ask for more areas forever.
    const int64_t available = static_cast<int64_t>(xRight) - xLeft;
    if (available <= 0 || y < yBottom || lineHeight < 1.0)
        return AreaOutcome::unusable;

    const bool wordWrap = ctx.layout.wrapLines && ctx.rules.wordWrap;
    OutputLine line;
    line.keepsSums = ctx.styler != nullptr && !countOnly;
    const int64_t reserve = wordWrap ? markReserve(ctx.ps, line.textAdvances) : 0;
    std::string bytes;
    std::string visible;  // scratch for the reader's cut
    std::vector<uint8_t> byteStyles;
    bool continuation = false;
    bool placedAny = false;
    while (true) {
        if (countOnly && isCancelled(ctx.cancel))
            return AreaOutcome::cancelled;
        if (continuation)
            composeWorking(ctx, line);
        else if (ctx.flow.carryPending)
            takeCarry(ctx, line);
        else if (!readSourceLine(ctx, file, bytes, visible, byteStyles, line))
            return AreaOutcome::textEnded;

        // A form feed takes effect only when more text follows, and never leaves a page
        // empty: a trailing form feed or one at the top of a page adds no blank page.
        if (ctx.flow.breakPending) {
            ctx.flow.breakPending = false;
            if (placedAny) {
                putCarry(ctx, line);
                return AreaOutcome::full;
            }
        }
        // Nothing before the form feed: no output line for it.
        if (pageBreakEndsSegment(line) && line.segmentEnd == line.firstUnplaced) {
            continuation = passPageBreak(ctx, line);
            if (!countOnly)
                markPageBreak(ctx);
            continue;
        }

        lineAdvances(ctx.ps, line.working, line.prefixLength, line.direction, line.advances,
                     line.textAdvances);
        line.summed = 0;
        const std::size_t placedFrom = line.firstUnplaced;
        std::size_t count = placedCount(ctx.ps, line, available);
        if (count < line.working.size() && wordWrap)
            count = wordBreakCount(ctx.ps, line, std::max<int64_t>(available - reserve, 1));
        const bool marked = wordWrap && count < line.working.size();
        continuation = false;
        bool passedBreak = false;
        if (count < line.working.size() && ctx.layout.wrapLines) {
            continuation = true;
            line.firstUnplaced += count - line.prefixLength;
        } else if (pageBreakEndsSegment(line)) {
            continuation = passPageBreak(ctx, line);
            passedBreak = true;
        }
        if (count < line.working.size() && !ctx.layout.wrapLines && !countOnly)
            ++ctx.flow.cutLines;
        line.startsSourceLine = false;
        placedAny = true;
        if (!countOnly) {
            drawLine(ctx, line, placedFrom, count, xLeft, xRight, static_cast<int32_t>(y),
                     static_cast<int32_t>(std::ceil(lineHeight)));
            if (marked)
                drawContinuationMark(ctx, line, xLeft, xRight, static_cast<int32_t>(y));
        }
        if (!countOnly && passedBreak)
            markPageBreak(ctx);

        y = static_cast<int64_t>(std::ceil(static_cast<double>(y) - lineHeight));
        if (y < yBottom)
            break;
    }
    if (continuation)
        putCarry(ctx, line);
    return AreaOutcome::full;
}

AreaOutcome fillSheetText(RenderContext& ctx, int32_t xLeft, int32_t yBottom, int32_t xRight,
                          int32_t yTop, LineReader& file, bool countOnly) {
    if (ctx.layout.oneSided) {
        const AreaOutcome result = fillTextArea(ctx, xLeft, yBottom, xRight, yTop, file, countOnly);
        if (result == AreaOutcome::full)
            ++ctx.flow.pageNumber;
        return result;
    }
    const SheetColumns columns = sheetColumns(xLeft, xRight, true);
    const AreaOutcome left =
        fillTextArea(ctx, columns.left.xLeft, yBottom, columns.left.xRight, yTop, file, countOnly);
    if (left != AreaOutcome::full)
        return left;
    ++ctx.flow.pageNumber;
    const AreaOutcome right = fillTextArea(ctx, columns.right.xLeft, yBottom, columns.right.xRight,
                                           yTop, file, countOnly);
    if (right == AreaOutcome::full)
        ++ctx.flow.pageNumber;
    return right;
}

}  // namespace quillet
