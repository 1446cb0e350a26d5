/*
 * Prints a file in two passes over the same bytes: the first lays out every page without drawing
 * to learn the page count, the second lays out again and draws the wanted sheets. Both must start
 * from the same text flow and edges to break pages alike, and a byte count and checksum tell
 * whether they read the same text. run carries a one-file job from start to end; countWhole,
 * printCounted, resumeAt and drawSheet do single steps without starting or ending the document.
 * Failures wait in error_ and cancellation in cancelled_ until the caller builds the result.
 */
#include "print/print_job.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/posix_file.h"
#include "base/translation.h"
#include "device/text_codec.h"
#include "fields/field_renderer.h"
#include "highlight/job_highlighting.h"
#include "print/document_language.h"
#include "print/job_request.h"
#include "print/job_styling.h"
#include "print/page_range.h"
#include "print/print_job_state.h"
#include "print/sheet_layout.h"
#include "render/frame.h"
#include "render/line_reader.h"
#include "render/sheet_columns.h"
#include "render/text_renderer.h"

namespace quillet {
namespace {

// Drops the fraction towards zero: 10.9 becomes 10 and -10.9 becomes -10. The value must fit in
// int32_t, as the conversion is undefined beyond that.
int32_t cut(float value) {
    return static_cast<int32_t>(value);
}

// 12020 -> "12,020".
std::string groupedNumber(int32_t value) {
    std::string digits = std::to_string(value);
    // Works from the right so that a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. A minus sign would be counted as a digit, so value must
    // not be negative.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

// The title or bottom field of one page (one page per sheet) or of one or both halves of a
// sheet (halves 1 or 2); the right half shows the next page number.
void PrintJob::drawSheetField(FieldKind kind, int32_t leftX, int32_t baseY, int32_t rightX,
                              int halves) {
    device_.markArtifact(kind == FieldKind::title ? ArtifactKind::header : ArtifactKind::footer);
    FieldContext context{job_.path, flow_.pageNumber, pageCount_, {}, {}, 0, 0};
    // documentPages_ is 0 when no document-wide count was set, and both document numbers then stay
    // 0. With 10 pages before this file, its page 3 is document page 13.
    if (documentPages_ > 0) {
        context.documentPage = documentPagesBefore_ + flow_.pageNumber;
        context.documentPages = documentPages_;
    }
    refreshClockTexts(context, clock_);
    // Overlapping blocks print as they fall; the first page where they do is reported.
    auto noteOverlap = [this, kind, &context](bool overlapping) {
        if (overlapping && fieldOverlap_.empty()) {
            fieldOverlap_ = formatted(kind == FieldKind::title
                                          ? _("the title's blocks overlap on page %1")
                                          : _("the bottom field's blocks overlap on page %1"),
                                      {std::to_string(context.page)});
        }
    };
    if (job_.layout.oneSided) {
        noteOverlap(drawInfoField(device_, job_.layout, context, kind, FieldSizeSet::large, leftX,
                                  baseY, rightX));
        return;
    }
    const SheetColumns columns = sheetColumns(leftX, rightX, true);
    noteOverlap(drawInfoField(device_, job_.layout, context, kind, FieldSizeSet::small,
                              columns.left.xLeft, baseY, columns.left.xRight));
    if (halves == 2) {
        // noteOverlap holds context by reference, so an overlap on the right half is reported
        // under this raised number. flow_ itself is not touched, as the body text has yet to be
        // laid out from it.
        ++context.page;
        if (documentPages_ > 0)
            ++context.documentPage;
        refreshClockTexts(context, clock_);
        noteOverlap(drawInfoField(device_, job_.layout, context, kind, FieldSizeSet::small,
                                  columns.right.xLeft, baseY, columns.right.xRight));
    }
}

std::string PrintJob::changedMessage() const {
    return formatted(_("\"%1\" changed while it was being printed; nothing was printed"),
                     {fileName()});
}

// A page range may end the printing pass early: the rest of the counted bytes is still read
// (not laid out) so the whole file is compared.
bool PrintJob::sameBytesAsCounted() {
    std::string rest;
    // Reading on moves both consumed() and checksum() forward. If 5000 bytes were counted and the
    // file now ends at 4200, readLine fails there and the lengths differ; a change that keeps the
    // length shows in the checksum.
    while (file_.consumed() < countedBytes_ && file_.readLine(rest)) {
    }
    return file_.consumed() == countedBytes_ && file_.checksum() == countedChecksum_;
}

std::string PrintJob::grownNotice() const {
    const std::string part = pageCount_ == 1 ? std::string(_("its first page was printed"))
                                             : formatted(_("its first %1 pages were printed"),
                                                         {groupedNumber(pageCount_)});
    return formatted(_("\"%1\" grew while printing; %2"), {fileName(), part});
}

// Resets the text flow only. The reader's position and the current edges are for the caller to put
// back.
void PrintJob::resetPass() {
    flow_ = TextFlow{};
}

// The sheets the job prints: all of them, or those the page range touches.
int32_t PrintJob::sheetCount() const {
    if (pages_.all())
        return sheetCountFor(pageCount_, job_.layout.oneSided);
    // With two pages per sheet, first runs over the odd pages, the left halves. For the range
    // "2-3" in 5 pages, sheet 1-2 counts for its right half and sheet 3-4 for its left, and the
    // loop stops at 5: two sheets.
    const int32_t step = job_.layout.oneSided ? 1 : 2;
    int32_t sheets = 0;
    for (int32_t first = 1; first <= pageCount_ && !pages_.endsBefore(first); first += step) {
        const bool rightWanted = step == 2 && first < pageCount_ && pages_.contains(first + 1);
        if (pages_.contains(first) || rightWanted)
            ++sheets;
    }
    return sheets;
}

void PrintJob::report(JobProgress::Phase phase) {
    if (control_.progress) {
        // During the counting pass pageCount_ is still 0, so there is no sheet count to give yet.
        const int32_t sheets = pageCount_ > 0 ? sheetCount() : 0;
        control_.progress(JobProgress{phase, flow_.pageNumber, pageCount_, sheets});
    }
}

bool PrintJob::stopRequested() {
    // cancelled_ is never cleared here, so a "no" to the sheet question or a cancel seen during
    // layout also counts as a stop request.
    if (isCancelled(control_.cancel))
        cancelled_ = true;
    return cancelled_;
}

bool PrintJob::confirmSheetCount() {
    if (control_.checkSheets && !control_.checkSheets(sheetCount()))
        cancelled_ = true;
    // The token is looked at again after the question, since a cancel may have come while the
    // answer was awaited.
    return !stopRequested();
}

// The body area of the page or sheet, from the current edge set.
AreaOutcome PrintJob::fillBody(bool countOnly, bool bottomEnabled) {
    // Both passes must come here with the same edges and the same bottomEnabled: the body's height
    // decides where pages break, and the page count holds only if they break alike. countOnly
    // merely leaves out the drawing.
    const PageArea& a = geo_.current;
    const int32_t bottom = bottomEnabled ? layout_.bodyBottomWithField : layout_.bodyBottomPlain;
    const AreaOutcome result = fillSheetText(render_, cut(a.xLeft + layout_.inset),
                                             cut(a.yBottom + bottom), cut(a.xRight - layout_.inset),
                                             cut(a.yTop - layout_.bodyTop), file_, countOnly);
    // A failed read also looks like the end of the text, so callers have to test error_ as well as
    // the outcome.
    if (result == AreaOutcome::unusable)
        error_ = _("The text area is too small for the chosen font size and margins.");
    else if (result == AreaOutcome::textEnded && !file_.error().empty())
        error_ = formatted(_("Reading \"%1\" failed: %2"), {fileName(), file_.error()});
    return result;
}

// Even pages of a one-page-per-sheet job use the alternate edges when asked; two-page sheets
// always begin with an odd page and so always use the normal edges.
void PrintJob::chooseEdgeSet() {
    if (!job_.layout.oneSided || !job_.layout.alternateMargins)
        return;
    // Must be called after fillBody has moved the page number on and before the next page is laid
    // out, so that page 2 already gets the alternate edges.
    geo_.current = (flow_.pageNumber % 2 == 0) ? geo_.alternate : geo_.normal;
}

bool PrintJob::countPages(const std::function<bool(const SheetStart&)>& atSheet) {
    const bool bottomEnabled = job_.layout.bottomEnabled;
    for (;;) {
        // Called before the sheet is laid out, so the SheetStart it gets is the state resumeAt
        // needs to draw that sheet later. Returning false cancels the job.
        if (atSheet && !atSheet(sheetStart())) {
            cancelled_ = true;
            return false;
        }
        const AreaOutcome result = fillBody(true, bottomEnabled);
        if (result == AreaOutcome::cancelled)
            cancelled_ = true;
        if (result != AreaOutcome::full)
            return result == AreaOutcome::textEnded && error_.empty();
        // Comes before the next round so that sheetStart() records the edges of the coming page,
        // not those of the page just counted.
        chooseEdgeSet();
        report(JobProgress::Phase::counting);
    }
}

AreaOutcome PrintJob::printOneSidedPage(bool bottomEnabled) {
    const PageArea& a = geo_.current;
    const int32_t l = cut(a.xLeft), b = cut(a.yBottom), r = cut(a.xRight), t = cut(a.yTop);
    const int32_t w = layout_.lineWidth, box = layout_.boxHeight;
    device_.markArtifact(ArtifactKind::layout);
    drawFrame(device_, l, b, r, t, w, 0);
    drawFrame(device_, l, cut(a.yTop - box), r, t, w, job_.layout.shadeTitle ? 1 : 0);
    // The fields take their page number from flow_, and fillBody moves that number on, so the body
    // has to come last.
    drawSheetField(FieldKind::title, cut(a.xLeft + layout_.inset), cut(a.yTop - box),
                   cut(a.xRight - layout_.inset), 1);
    if (bottomEnabled) {
        device_.markArtifact(ArtifactKind::layout);
        drawFrame(device_, l, b, r, cut(a.yBottom + box), w, job_.layout.shadeTitle ? 1 : 0);
        drawSheetField(FieldKind::bottom, cut(a.xLeft + layout_.inset), b,
                       cut(a.xRight - layout_.inset), 1);
    }
    return fillBody(false, bottomEnabled);
}

AreaOutcome PrintJob::printTwoSidedSheet(bool bottomEnabled) {
    const PageArea& a = geo_.current;
    const int32_t l = cut(a.xLeft), b = cut(a.yBottom), r = cut(a.xRight), t = cut(a.yTop);
    const int32_t w = layout_.lineWidth, box = layout_.boxHeight;
    const int32_t leftEnd = mid_ - kHalfFrameGap, rightStart = mid_ + kHalfFrameGap;
    // The last sheet of an odd page count has no right half: with 5 pages, the sheet that begins
    // at page 5 gets one frame and one title. This needs pageCount_ to be known before drawing.
    const bool rightPage = pageCount_ > flow_.pageNumber;
    const int halves = rightPage ? 2 : 1;
    device_.markArtifact(ArtifactKind::layout);
    drawFrame(device_, l, b, leftEnd, t, w, 0);
    if (rightPage)
        drawFrame(device_, rightStart, b, r, t, w, 0);
    drawFrame(device_, l, cut(a.yTop - box), leftEnd, t, w, job_.layout.shadeTitle ? 1 : 0);
    if (rightPage)
        drawFrame(device_, rightStart, cut(a.yTop - box), r, t, w, job_.layout.shadeTitle ? 1 : 0);
    // The full width is passed even for a single half, as drawSheetField splits it into columns
    // itself.
    drawSheetField(FieldKind::title, cut(a.xLeft + layout_.inset), cut(a.yTop - box),
                   cut(a.xRight - layout_.inset), halves);
    if (bottomEnabled) {
        device_.markArtifact(ArtifactKind::layout);
        drawFrame(device_, l, b, leftEnd, cut(a.yBottom + box), w, job_.layout.shadeTitle ? 1 : 0);
        if (rightPage)
            drawFrame(device_, rightStart, b, r, cut(a.yBottom + box), w,
                      job_.layout.shadeTitle ? 1 : 0);
        drawSheetField(FieldKind::bottom, cut(a.xLeft + layout_.inset), b,
                       cut(a.xRight - layout_.inset), halves);
    }
    return fillBody(false, bottomEnabled);
}

int32_t PrintJob::pagesOnThisSheet() const {
    return !job_.layout.oneSided && pageCount_ > flow_.pageNumber ? 2 : 1;
}

// A sheet is printed when any of its pages is in the range.
bool PrintJob::sheetWanted() const {
    const int32_t page = flow_.pageNumber;
    // With two pages per sheet, the range "4" prints the sheet of pages 3 and 4 with both halves
    // drawn.
    if (pages_.contains(page))
        return true;
    return !job_.layout.oneSided && pageCount_ > page && pages_.contains(page + 1);
}

// Draws every wanted page or sheet, a new frame before each one after the first; the
// others are laid out without drawing, so the text and page numbers run on as in the
// whole document.
bool PrintJob::printPages(AreaOutcome (PrintJob::*drawOne)(bool)) {
    const bool bottomEnabled = job_.layout.bottomEnabled;
    bool anyDrawn = false;
    AreaOutcome result = AreaOutcome::full;
    while (result == AreaOutcome::full && device_.outputStatus().ok()) {
        // The same bytes make the same pages: more pages than counted means the file
        // changed, and drawing on would only be thrown away.
        if (flow_.pageNumber > pageCount_) {
            error_ = changedMessage();
            return false;
        }
        // Leaves with result still full, which counts as success. Bytes not reached are compared
        // afterwards by sameBytesAsCounted.
        if (pages_.endsBefore(flow_.pageNumber))
            break;
        if (!sheetWanted()) {
            result = fillBody(true, bottomEnabled);
        } else {
            if (stopRequested())
                return false;
            // Frames are started between drawn sheets only, so skipped sheets at the front leave
            // no blank one.
            if (anyDrawn)
                device_.newFrame();
            anyDrawn = true;
            report(JobProgress::Phase::printing);
            // Has to be asked before drawing, because drawOne moves the page number on. For a
            // document of 2 pages it gives 2 here, but would give 1 once the text has ended on
            // page 2.
            const int32_t pagesOnSheet = pagesOnThisSheet();
            result = (this->*drawOne)(bottomEnabled);
            if (result != AreaOutcome::unusable) {
                pagesPrinted_ += pagesOnSheet;
                ++sheetsPrinted_;
            }
        }
        if (result == AreaOutcome::cancelled)
            cancelled_ = true;
        if (result == AreaOutcome::full)
            chooseEdgeSet();
    }
    return result != AreaOutcome::unusable && error_.empty() && device_.outputStatus().ok();
}

bool PrintJob::printOneSided() {
    return printPages(&PrintJob::printOneSidedPage);
}
bool PrintJob::printTwoSided() {
    return printPages(&PrintJob::printTwoSidedSheet);
}

JobResult PrintJob::fail(std::string error) {
    // Abort comes before end, so the document is closed as a discarded one and the receipt is of
    // no interest.
    device_.abortDocument();
    device_.endDocument();
    // Cancellation wins over any error text: the caller then gets the progress so far instead of a
    // failure.
    if (!cancelled_)
        return Failure{std::move(error)};
    JobReport soFar;
    soFar.pageCount = pageCount_;
    soFar.sheetCount = pageCount_ > 0 ? sheetCount() : 0;
    soFar.pagesPrinted = pagesPrinted_;
    soFar.sheetsPrinted = sheetsPrinted_;
    return JobResult::cancelledWith(std::move(soFar));
}

void PrintJob::prepare() {
    // Clamping comes first: it also makes the normal edges current, and the middle of the sheet is
    // worked out from them. The clamped edges decide the page breaks too, so this must run before
    // counting.
    clampPageGeometry(geo_, device_.queryPageSize());
    if (!job_.layout.oneSided) {
        const PageArea& a = geo_.current;
        mid_ = sheetColumnsInFrame(a.xLeft, a.xRight, true).mid;
    }
}

SheetStart PrintJob::sheetStart() const {
    // Offset, flow and edges belong together: resuming with one of them from another sheet would
    // give different text, numbers or margins.
    return SheetStart{file_.consumed(), flow_, geo_.current};
}

bool PrintJob::resumeAt(const SheetStart& start, std::uint64_t limit) {
    // When the reader cannot be placed, flow_ and the edges stay as they were.
    if (!file_.resumeAt(start.offset, limit)) {
        error_ = formatted(_("Cannot read \"%1\" again: %2"), {fileName(), file_.error()});
        return false;
    }
    flow_ = start.flow;
    geo_.current = start.edges;
    return true;
}

// Draws one sheet from the current position, without looking at the page range or starting a
// frame. pageCount_ must be set beforehand, or a two-page sheet would lose its right half.
AreaOutcome PrintJob::drawSheet() {
    render_.styler = styler_;
    return job_.layout.oneSided ? printOneSidedPage(job_.layout.bottomEnabled)
                                : printTwoSidedSheet(job_.layout.bottomEnabled);
}

JobResult PrintJob::run() {
    prepare();
    device_.setJobThreads(job_.listing.jobThreads);
    device_.startDocument(kDocumentName);
    if (job_.listing.taggedPdf) {
        // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
        // taken as the name.
        const std::string name = job_.path.substr(job_.path.find_last_of('/') + 1);
        device_.beginFile(decodeLine(name),
                          documentLanguage(job_.listing.encoding, messagesLocaleName()));
    }
    resetPass();
    // Counting runs without the styler, so styling must not move a line or page break, or the
    // printing pass would disagree with the count.
    render_.styler = nullptr;
    if (!countPages())
        return fail(error_);

    // The text has ended, so the number of the page it ended on is the page count.
    pageCount_ = flow_.pageNumber;
    if (const std::string beyond = pages_.checkAgainst(pageCount_); !beyond.empty())
        return fail(_("Pages: ") + beyond);
    // The empty message is never shown: confirmSheetCount returns false only with cancelled_ set,
    // and fail then returns the cancelled report.
    if (!confirmSheetCount())
        return fail({});
    // Taken before the rewind, which starts the reader's counting over.
    countedBytes_ = file_.consumed();
    countedChecksum_ = file_.checksum();
    if (control_.afterCounting)
        control_.afterCounting(fileName());
    if (!file_.rewind(countedBytes_))
        return fail(
            formatted(_("Cannot read \"%1\" a second time: %2"), {fileName(), file_.error()}));
    resetPass();
    // Counting may have ended on an even page with the alternate edges current; page 1 would then
    // print with left and right margins exchanged.
    geo_.current = geo_.normal;
    render_.styler = styler_;

    const bool printed = job_.layout.oneSided ? printOneSided() : printTwoSided();
    if (!printed)
        return fail(error_.empty() ? device_.outputStatus().error() : error_);
    // Compared while the document is still open, so that a mismatch can abort it. Once endDocument
    // has been called, failures no longer go through fail.
    if (!sameBytesAsCounted())
        return fail(changedMessage());
    Expected<SpoolReceipt> spooled = device_.endDocument();
    if (!spooled)
        return Failure{_("The document was not printed: ") + spooled.error()};
    JobReport report;
    // The reader stopped at the counted length, so text added later was not printed, and the
    // report only mentions it.
    if (file_.holdsMoreThanLimit())
        report.notice = grownNotice();
    report.spool = std::move(*spooled);
    report.pageCount = pageCount_;
    report.sheetCount = sheetCount();
    report.pagesPrinted = pagesPrinted_;
    report.sheetsPrinted = sheetsPrinted_;
    report.fieldOverlap = fieldOverlap_;
    report.cutLines = flow_.cutLines;
    return report;
}

// The counting half of run, without the range check or the sheet question. On false, error_ or
// cancelled_ tells why.
bool PrintJob::countWhole(Counted& counted) {
    resetPass();
    render_.styler = nullptr;
    if (!countPages())
        return false;
    pageCount_ = flow_.pageNumber;
    counted = Counted{pageCount_, file_.consumed(), file_.checksum(), flow_.lineCounter};
    return true;
}

bool PrintJob::printCounted(const Counted& counted) {
    // The numbers come from counted rather than from this object's own counting, so it need not be
    // the PrintJob that counted.
    pageCount_ = counted.pages;
    countedBytes_ = counted.bytes;
    countedChecksum_ = counted.checksum;
    if (!file_.rewind(counted.bytes)) {
        error_ = formatted(_("Cannot read \"%1\" a second time: %2"), {fileName(), file_.error()});
        return false;
    }
    resetPass();
    geo_.current = geo_.normal;
    render_.styler = styler_;
    const bool printed = job_.layout.oneSided ? printOneSided() : printTwoSided();
    if (!printed) {
        if (error_.empty())
            error_ = device_.outputStatus().error();
        return false;
    }
    if (!sameBytesAsCounted()) {
        error_ = changedMessage();
        return false;
    }
    return true;
}

int32_t sheetCountFor(int32_t pageCount, bool onePagePerSheet) {
    // Rounds up without adding to pageCount first, which could overflow: 7 pages give 3 + 1 = 4
    // sheets.
    return onePagePerSheet ? pageCount : pageCount / 2 + pageCount % 2;
}

JobResult runPrintJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock,
                      const JobControl& control) {
    if (!job.files.empty())
        return runCombinedJob(job, device, clock, control);
    const Expected<PageRange> pages = PageRange::parse(job.listing.pages);
    if (!pages)
        return Failure{_("Pages: ") + pages.error()};
    const std::string& path = job.path;
    // The file may have been replaced since the job was built.
    const Expected<FileDescriptor> checked = openJobFile(path);
    // Starts as a failure carrying the reason openJobFile gave, so the one test below covers both
    // ways of not opening the file.
    Expected<LineReader> file = Failure{checked.ok() ? std::string() : checked.error()};
    if (checked)
        file = openJobReader(job);
    if (!file)
        return Failure{formatted(_("Cannot open \"%1\": %2"), {path, file.error()})};
    // Declared before printJob, which is handed a plain pointer to the styler, so that the styler
    // is destroyed after it.
    const JobStyling styling = openJobStyling(job);
    const OpenedHighlighting& highlighting = styling.highlighting;
    if (LineStyler* styler = styling.styler()) {
        // Styling starts on its own reader now, beside the counting pass.
        Expected<LineReader> ownReader = openJobReader(job);
        // Failing to open this second reader is not an error: the styler just gets no head start.
        if (ownReader)
            styler->styleAheadFrom(std::move(*ownReader), control.cancel);
    }
    PrintJob printJob(job, device, clock, *file, *pages, control);
    printJob.setStyler(styling.styler());
    JobResult result = printJob.run();
    // Added only to a result that is ok, after any notice that the file grew.
    if (!highlighting.notice.empty() && result.ok())
        result->notice = result->notice.empty() ? highlighting.notice
                                                : result->notice + "; " + highlighting.notice;
    return result;
}

}  // namespace quillet
