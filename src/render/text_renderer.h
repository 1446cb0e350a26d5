// Lays the lines of the text file into text areas: numbered, cut or wrapped by measured
// width, carried over to the next area, either counting or drawing.
#pragma once

#include <cstdint>
#include <string>

#include "base/cancel_token.h"
#include "device/presentation_space.h"
#include "records/job_settings.h"
#include "render/line_reader.h"
#include "render/line_styler.h"
#include "render/line_text.h"

namespace quillet {

// What a pass carries from one area to the next.
struct TextFlow {
    int32_t pageNumber = 1;  // the page being filled; each full page (or column) advances it
    bool carryPending = false;
    std::u32string carry;              // the unprinted rest of a wrapped line, without prefix
    std::vector<uint8_t> carryStyles;  // the carry's styles, when the lines are styled
    int64_t lineCounter = 0;           // source lines read in this pass: the number printed
    int64_t cutLines = 0;              // drawn lines cut at the right edge because wrapping is off
    bool carryNumbered = false;     // the carry starts its source line: it shows the line's number
    bool carryRightToLeft = false;  // the carry's source line runs right to left
    bool breakPending = false;      // a form feed was placed: the next text starts a new page
    std::size_t tabColumn = 0;      // columns used by the pieces of the current source line
    std::vector<TextStand> carryStands;  // the carry's stands, at their places in the carry
    bool midLine = false;     // the last piece read did not end its line: the next continues it
    bool lineMarked = false;  // the device was told the current line began (when drawing)
};

struct RenderContext {
    PresentationSpace& ps;
    const JobLayout& layout;              // reads oneSided, lineNumbers, wrapLines
    const JobFont& font;                  // the body font
    TextFlow& flow;                       // advances flow.pageNumber
    const CancelToken* cancel = nullptr;  // looked at before each line while counting
    // Tabs, form feeds, direction and word wrapping; the default prints tabs and form feeds
    // as symbols, every line left to right.
    LineRules rules{};
    // Reads and styles the lines when they are highlighted; null otherwise (and while
    // counting, which needs no styles).
    LineStyler* styler = nullptr;
};

enum class AreaOutcome {
    full,       // the area took all the lines it can hold; more text may follow
    textEnded,  // the file ended (or could not be read further) within the area
    // No progress is possible in this area (zero or negative width, lower than the first
    // line position): the job refuses it rather than looping.
    unusable,
    cancelled,  // the job was cancelled while counting; the area is left part-filled
};

AreaOutcome fillTextArea(RenderContext& ctx, int32_t xLeft, int32_t yBottom, int32_t xRight,
                         int32_t yTop, LineReader& file, bool countOnly);

AreaOutcome fillSheetText(RenderContext& ctx, int32_t xLeft, int32_t yBottom, int32_t xRight,
                          int32_t yTop, LineReader& file, bool countOnly);

// The prefix the renderer puts before a line: "%5d " for a number, six blanks for a
// continuation. Shared with AutoSize, which measures lines the same way.
std::u32string lineNumberPrefix(int64_t lineCounter);
std::u32string continuationPrefix();

// The direction a source line (its whole text, without prefix) is laid out in under rules.
TextDirection lineDirection(PresentationSpace& ps, const LineRules& rules,
                            std::u32string_view text);

// The advances of an output line as the renderer measures it: its first prefixLength
// characters (the number column) left to right, the rest in direction.
void lineAdvances(PresentationSpace& ps, std::u32string_view line, std::size_t prefixLength,
                  TextDirection direction, std::vector<double>& advances,
                  std::vector<double>& scratch);

// The mark at the end of a line broken at a word boundary: an arrow pointing to where the
// line goes on, mirrored for a right-to-left line.
std::u32string_view continuationMark(TextDirection direction);

}  // namespace quillet
