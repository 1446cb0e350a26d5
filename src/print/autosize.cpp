/*
 * Finds font sizes by measuring text on the print device inside a document that is then abandoned.
 * runAutoSize calls itself for each file of a combined job and keeps the smallest result; for a
 * single file it works out the column and hands the open reader to fitFontSize, which lowers the
 * size whenever a prepared piece is too wide. sizeForPitch needs no search: it measures one
 * character and calculates the size.
 */
#include "print/autosize.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/translation.h"
#include "print/job_styling.h"
#include "render/sheet_columns.h"
#include "render/text_renderer.h"

namespace quillet {
namespace {

// One point in 16.16 fixed point, so 24 points are 1572864.
constexpr FIXED kOnePoint = 65536;
constexpr int32_t kBodyLcid = 1;

void selectBox(PresentationSpace& ps, FIXED fxPointSize) {
    const FIXED box = charBoxForFixedSize(fxPointSize);
    ps.setCharBox(SIZEF{box, box});
}

// An output line as the renderer prints it: number prefix when numbering (blanks for the
// text after a page break), no newline.
struct PreparedLine {
    std::u32string text;
    std::size_t prefixLength = 0;
};

// The output lines a source line makes, and the direction the renderer lays them out in.
TextDirection preparedLines(PresentationSpace& ps, std::string& bytes, int64_t lineCounter,
                            bool numbered, const LineRules& rules, std::size_t& column,
                            std::vector<PreparedLine>& lines) {
    // Noted before the newline is removed, because column returns to 0 only when the source line
    // has really ended; otherwise the next call goes on from the column reached.
    const bool lineEnds = !bytes.empty() && bytes.back() == '\n';
    if (lineEnds)
        bytes.pop_back();
    std::u32string text;
    appendLineCharacters(bytes, rules, column, text);
    if (lineEnds)
        column = 0;
    lines.clear();
    bool startsSourceLine = true;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(kPageBreakMark, begin), text.size());
        // Empty pieces around page breaks are dropped, but a wholly empty line still makes one
        // piece, so its number prefix is measured. "ab", a break and "cd" make two pieces, the
        // first with the line number and the second with the continuation prefix.
        if (end > begin || (end == text.size() && begin == 0)) {
            PreparedLine line;
            if (numbered)
                line.text = startsSourceLine ? lineNumberPrefix(lineCounter) : continuationPrefix();
            line.prefixLength = line.text.size();
            line.text.append(text, begin, end - begin);
            lines.push_back(std::move(line));
            startsSourceLine = false;
        }
        // The direction comes from the whole text, so all pieces of a source line share it.
        if (end == text.size())
            return lineDirection(ps, rules, text);
        begin = end + 1;
    }
}

}  // namespace

AutoSizeResult fitFontSize(PresentationSpace& ps, const JobLayout& layout, JobFont& font,
                           int32_t xLeft, int32_t xRight, LineReader& file,
                           const CancelToken* cancel, const LineRules& rules) {
    ps.createLogFont(kBodyLcid, font.attrs);
    ps.setCharSet(kBodyLcid);
    font.pointSize = kAutoSizeLargest * kOnePoint;
    selectBox(ps, font.pointSize);
    ps.setTextAlignment(TA_LEFT, TA_BOTTOM);

    // Widened before subtracting, so that extreme column edges can't overflow 32 bits.
    const int64_t available = static_cast<int64_t>(xRight) - xLeft;
    int64_t lineCounter = 0;
    std::string bytes;
    std::vector<double> advances, scratch;
    std::vector<PreparedLine> lines;
    std::size_t column = 0;
    while (file.readLine(bytes)) {
        if (isCancelled(cancel))
            return AutoSizeResult::cancelledWith(font.pointSize / kOnePoint);
        ++lineCounter;
        const TextDirection direction =
            preparedLines(ps, bytes, lineCounter, layout.lineNumbers, rules, column, lines);
        // Widths only grow with the size, so the size only ever goes down: each line is
        // measured at the size all earlier lines left.
        for (const PreparedLine& line : lines) {
            // Tries the same piece again after each step down. If widths scale with the size, a
            // piece 1200 wide at 24 points in a column of 1000 fails at 24, 23, 22 and 21 and
            // passes at 20, where it fits exactly.
            for (;;) {
                lineAdvances(ps, line.text, line.prefixLength, direction, advances, scratch);
                if (textWidthFromAdvances(advances) <= available)
                    break;
                // Tested before the step down, so the size never falls below 1 point.
                if (font.pointSize <= kAutoSizeSmallest * kOnePoint) {
                    return Failure{
                        formatted(_("Line %1 does not fit the text column even at 1 point."),
                                  {std::to_string(lineCounter)})};
                }
                font.pointSize -= kOnePoint;
                // The next measurement uses the device's character box, so changing font.pointSize
                // alone would have no effect on it.
                selectBox(ps, font.pointSize);
            }
        }
    }
    // The loop also ends when reading fails; without this check, a size fitted to only part of the
    // file would be returned.
    if (!file.error().empty())
        return Failure{file.error()};
    return font.pointSize / kOnePoint;
}

AutoSizeResult runAutoSize(const JobSnapshot& job, PrintDevice& device, const CancelToken* cancel) {
    if (!job.files.empty()) {
        // A document of several files prints in one size: the largest at which every file fits.
        AutoSizeResult smallest = Failure{"no file"};
        for (const std::string& path : job.files) {
            // The copy's empty file list sends the inner call down the single-file path, which
            // ends the recursion.
            JobSnapshot one = job;
            one.files.clear();
            one.path = path;
            AutoSizeResult fits = runAutoSize(one, device, cancel);
            if (!fits.ok())
                return fits;
            // The initial failure only marks that no size is known yet. Sizes 18, 12 and 20 give
            // 12.
            if (!smallest.ok() || *fits < *smallest)
                smallest = fits;
        }
        return smallest;
    }
    // Opened before the document starts, so a failure here leaves nothing on the device to
    // abandon.
    Expected<LineReader> file = openJobReader(job);
    if (!file)
        return Failure{formatted(_("Cannot open \"%1\": %2"), {job.path, file.error()})};

    PageGeometry geometry = job.geometry;
    clampPageGeometry(geometry, device.queryPageSize());
    device.startDocument("AutoSize");
    const PageArea& a = geometry.current;
    // The column the job prints the first page in.
    const TextColumn column = sheetColumnsInFrame(a.xLeft, a.xRight, !job.layout.oneSided).left;
    // A copy, because fitFontSize changes the point size as it searches.
    JobFont font = job.font;
    AutoSizeResult result = fitFontSize(device, job.layout, font, column.xLeft, column.xRight,
                                        *file, cancel, LineRules::from(job.listing));
    device.abortDocument();
    device.endDocument();
    return result;
}

Expected<FIXED> sizeForPitch(const JobSnapshot& job, PrintDevice& device,
                             double charactersPerInch) {
    constexpr int32_t kMeasuredPoints = 100;
    constexpr double kLargestPoints = 1000;
    device.startDocument("Pitch");
    device.createLogFont(kBodyLcid, job.font.attrs);
    device.setCharSet(kBodyLcid);
    const FIXED box = charBoxForFixedSize(kMeasuredPoints * kOnePoint);
    device.setCharBox(SIZEF{box, box});
    std::vector<double> advances;
    device.charAdvances(U"0", advances);
    device.abortDocument();
    device.endDocument();
    // Written as a negated comparison so that a NaN width fails too, before it is used as a
    // divisor.
    if (advances.empty() || !(advances.front() > 0))
        return Failure{_("the body face has no width for \"0\"")};
    // The advance as a share of the size, which is the same at every size.
    const double em = advances.front() / (static_cast<double>(box) / 65536.0);
    // An inch has 72 points: at 10 characters per inch and an advance of 0.6 em, 72 / (10 * 0.6)
    // gives 12 points, returned as 786432.
    const double points = std::clamp(72.0 / (charactersPerInch * em), 1.0, kLargestPoints);
    return static_cast<FIXED>(std::lround(points * kOnePoint));
}

}  // namespace quillet
