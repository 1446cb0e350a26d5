/*
 * Lays a job out in one counting pass that notes a SheetStart for each sheet, then draws a sheet
 * on demand by resuming the text at its start in a new PrintJob. Counting and drawing read through
 * separate LineReaders, so a sheet can be drawn from the afterSheet callback without moving the
 * counting position. A job of several files holds no readers or starts of its own: it keeps a book
 * per file in parts_ and finds the one that owns a sheet through placeOf. layOut comes first,
 * because the sheets that can be drawn are those it has noted.
 */
#include "print/sheet_book.h"

#include <algorithm>

#include "base/translation.h"
#include "highlight/job_highlighting.h"
#include "print/job_request.h"
#include "print/job_styling.h"
#include "print/print_job_state.h"

namespace quillet {

// Recursive for a job of several files: each file is opened as a job of its own, and one that
// fails makes the whole book fail. Clearing one.files below is what ends the recursion in the
// single-file branch.
Expected<std::unique_ptr<SheetBook>> SheetBook::open(const JobSnapshot& job) {
    Expected<PageRange> pages = PageRange::parse(job.listing.pages);
    if (!pages)
        return Failure{_("Pages: ") + pages.error()};
    if (!job.files.empty()) {
        std::unique_ptr<SheetBook> book(new SheetBook(job, std::move(*pages), nullptr, nullptr));
        for (const std::string& file : job.files) {
            JobSnapshot one = job;
            one.files.clear();
            one.path = file;
            // Settled per file on the copy, so what is found for one file does not carry over to
            // the next. A failed open is passed over here, because open(one) opens the file again
            // and reports the error.
            if (one.listing.terminalColours == TerminalColours::automatic) {
                if (Expected<FileDescriptor> opened = openJobFile(file))
                    settleTerminalColours(opened->get(), one);
            }
            Expected<std::unique_ptr<SheetBook>> part = open(one);
            if (!part)
                return Failure{part.error()};
            book->parts_.push_back(std::move(*part));
        }
        return book;
    }
    const std::string& path = job.path;
    const Expected<FileDescriptor> checked = openJobFile(path);
    // Each open runs only if the one before it succeeded and otherwise hands on its error, so the
    // single test of drawFile below covers all three.
    Expected<LineReader> countFile = Failure{checked.ok() ? std::string() : checked.error()};
    if (checked)
        countFile = openJobReader(job);
    Expected<LineReader> drawFile = Failure{countFile.error()};
    if (countFile)
        drawFile = openJobReader(job);
    if (!drawFile)
        return Failure{formatted(_("Cannot open \"%1\": %2"), {path, drawFile.error()})};
    return std::unique_ptr<SheetBook>(
        new SheetBook(job, std::move(*pages), std::make_unique<LineReader>(std::move(*countFile)),
                      std::make_unique<LineReader>(std::move(*drawFile))));
}

SheetBook::SheetBook(const JobSnapshot& job, PageRange pages, std::unique_ptr<LineReader> countFile,
                     std::unique_ptr<LineReader> drawFile)
    : job_(job),
      pages_(std::move(pages)),
      countFile_(std::move(countFile)),
      drawFile_(std::move(drawFile)) {}

SheetBook::~SheetBook() = default;

// Walks the parts, taking off the sheets of each one passed. With parts of 3 and 2 sheets, sheet 4
// becomes sheet 1 of the second part, and pagesBefore is the page count of the first. A sheet past
// the known ones gives a null part, so callers must pass a known sheet.
SheetBook::Place SheetBook::placeOf(int32_t sheet) const {
    int32_t pagesBefore = 0;
    for (const std::unique_ptr<SheetBook>& part : parts_) {
        if (sheet < part->sheetsKnown())
            return {part.get(), sheet, pagesBefore};
        sheet -= part->sheetsKnown();
        pagesBefore += part->pagesKnown();
    }
    return {nullptr, 0, pagesBefore};
}

int32_t SheetBook::sheetsKnown() const {
    if (!parts_.empty()) {
        int32_t sheets = 0;
        for (const std::unique_ptr<SheetBook>& part : parts_)
            sheets += part->sheetsKnown();
        return sheets;
    }
    // While counting, the last start noted is that of the sheet being laid out.
    const auto noted = static_cast<int32_t>(starts_.size());
    // With three starts noted, two sheets can be drawn. Before the first start the max keeps the
    // count at 0 instead of -1.
    return complete_ ? noted : std::max(noted - 1, 0);
}

bool SheetBook::onePagePerSheet() const {
    return job_.layout.oneSided;
}

// In a combined book this is the page number within the sheet's own file, not shifted by the files
// before it.
int32_t SheetBook::firstPageOf(int32_t sheet) const {
    if (!parts_.empty()) {
        const Place place = placeOf(sheet);
        return place.part->firstPageOf(place.sheet);
    }
    return starts_.at(static_cast<std::size_t>(sheet)).flow.pageNumber;
}

int32_t SheetBook::pagesOn(int32_t sheet) const {
    if (!parts_.empty()) {
        const Place place = placeOf(sheet);
        return place.part->pagesOn(place.sheet);
    }
    // In the two-page layout with 5 pages known, the sheet that starts at page 3 holds two pages
    // (5 > 3) and the one that starts at page 5 holds one.
    return !onePagePerSheet() && pagesKnown_ > firstPageOf(sheet) ? 2 : 1;
}

bool SheetBook::printed(int32_t sheet) const {
    if (!parts_.empty())
        return true;  // a combined job prints every page
    const int32_t first = firstPageOf(sheet);
    // One page in the range is enough: with only page 4 wanted, the sheet of pages 3 and 4 counts
    // as printed.
    return pages_.contains(first) || (pagesOn(sheet) == 2 && pages_.contains(first + 1));
}

JobResult SheetBook::layOut(PrintDevice& measure, const CancelToken* cancel,
                            const std::function<void()>& afterSheet) {
    starts_.clear();
    complete_ = false;
    pagesKnown_ = 0;
    if (!parts_.empty()) {
        // The window counts two pages to a sheet: a file that ends on a left page leaves its
        // right one as a place in the count, so a page still names its sheet.
        JobReport whole;
        realPages_ = 0;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // The totals of the parts already finished. The callback recomputes from these fixed
            // bases at each call, since part.pagesKnown() is a running total and adding it up
            // would count pages twice.
            const int32_t before = pagesKnown_, realBefore = realPages_;
            const bool last = i + 1 == parts_.size();
            SheetBook& part = *parts_[i];
            const JobResult laidOut = part.layOut(measure, cancel, [&, last] {
                pagesKnown_ = before + part.pagesKnown();
                realPages_ = realBefore + part.pagesKnown();
                middle_ = part.middle();
                // A part's last call comes when it is complete; the book is complete with
                // the last part.
                complete_ = last && part.complete();
                if (afterSheet)
                    afterSheet();
            });
            if (!laidOut)
                return laidOut;
            realPages_ = realBefore + laidOut->pageCount;
            // In the two-page layout a 3-page file fills 2 sheets and so takes 4 places, while
            // realPages_ grows by 3. The last file needs no padding, as nothing follows it.
            const int32_t places =
                onePagePerSheet() || last ? laidOut->pageCount : 2 * part.sheetsKnown();
            pagesKnown_ = before + places;
            middle_ = part.middle();
            whole.pageCount += laidOut->pageCount;
            whole.sheetCount += laidOut->sheetCount;
        }
        complete_ = true;
        return whole;
    }
    // The reader stands wherever an earlier pass left it, and the offsets noted below count from
    // the file's start.
    if (!countFile_->rewind())
        return Failure{formatted(_("Cannot read \"%1\": %2"), {job_.path, countFile_->error()})};
    JobControl control;
    control.cancel = cancel;
    const SystemClock clock;  // nothing is drawn while counting
    PrintJob job(job_, measure, clock, *countFile_, pages_, control);
    job.prepare();
    middle_ = job.middle();
    measure.startDocument(kDocumentName);
    job.resetPass();
    const bool counted = job.countPages([&](const SheetStart& start) {
        // Called before a sheet is laid out, so the second call is the first to prove a sheet
        // finished. A start at page 3 means 2 pages are known.
        starts_.push_back(start);
        if (starts_.size() > 1) {
            pagesKnown_ = start.flow.pageNumber - 1;
            if (afterSheet)
                afterSheet();
        }
        return !isCancelled(cancel);
    });
    // Aborted whether the count succeeded or not, so the measuring device is not left with an open
    // document.
    measure.abortDocument();
    if (!counted) {
        if (job.cancelled())
            return JobResult::cancelledWith(JobReport{});
        return Failure{job.error()};
    }
    complete_ = true;
    pagesKnown_ = job.pageNumber();
    // Kept as the reading limit for sheets drawn once the book is complete.
    countedBytes_ = countFile_->consumed();
    // The range can be checked only against the final page count. The starts are noted by then, so
    // the sheets stay known although the result is a failure.
    if (const std::string beyond = pages_.checkAgainst(pagesKnown_); !beyond.empty())
        return Failure{_("Pages: ") + beyond};
    // No later start announces the last sheet, so its call comes here. complete_ must be set
    // before it: the combined book's callback reads it through part.complete().
    if (afterSheet)
        afterSheet();
    JobReport report;
    report.pageCount = pagesKnown_;
    // Counts only the sheets that show a page of the range, whereas pageCount covers the whole
    // file.
    for (int32_t sheet = 0; sheet < sheetsKnown(); ++sheet)
        report.sheetCount += printed(sheet) ? 1 : 0;
    return report;
}

JobResult SheetBook::drawSheet(int32_t sheet, PrintDevice& device, const Clock& clock) {
    // Also guarantees that placeOf finds a part below.
    if (sheet < 0 || sheet >= sheetsKnown())
        return Failure{_("That sheet is not laid out yet.")};
    if (!parts_.empty()) {
        const Place place = placeOf(sheet);
        // Set again at each draw, because realPages_ still grows while later files are being
        // counted.
        place.part->documentPagesBefore_ = place.pagesBefore;
        place.part->documentPages_ = realPages_;
        return place.part->drawSheet(place.sheet, device, clock);
    }
    const JobControl none;
    PrintJob job(job_, device, clock, *drawFile_, pages_, none);
    // This PrintJob runs no counting pass, so the page total has to be given to it.
    job.setPageCount(pagesKnown_);
    job.setDocumentPages(documentPagesBefore_, documentPages_);
    const SheetStart& start = starts_[static_cast<std::size_t>(sheet)];
    const JobStyling styling = openJobStyling(job_);
    if (styling.styler() != nullptr && start.offset <= kHighlightFromStartBytes) {
        // Styling runs from the file's start, so a construct begun on an earlier sheet (a
        // block comment, a colour set) keeps its style here; further in, the sheet starts afresh.
        Expected<LineReader> ownReader = openJobReader(job_);
        if (ownReader)
            styling.styler()->styleAheadFrom(std::move(*ownReader));
    }
    job.setStyler(styling.styler());
    job.prepare();
    // Once the book is complete, reading stops where the count ended, so text appended to the file
    // since is not drawn. During the count that end is not yet known.
    if (!job.resumeAt(start, complete_ ? countedBytes_ : LineReader::kNoLimit))
        return Failure{job.error()};
    device.startDocument(kDocumentName);
    const AreaOutcome result = job.drawSheet();
    // The error is copied before the abort, and the job's own error takes precedence over the
    // device's.
    if (result == AreaOutcome::unusable || !job.error().empty() || !device.outputStatus().ok()) {
        std::string error = !job.error().empty() ? job.error() : device.outputStatus().error();
        device.abortDocument();
        return Failure{std::move(error)};
    }
    Expected<SpoolReceipt> spooled = device.endDocument();
    if (!spooled)
        return Failure{spooled.error()};
    JobReport report;
    report.spool = std::move(*spooled);
    report.pageCount = pagesKnown_;
    report.pagesPrinted = pagesOn(sheet);
    report.sheetsPrinted = 1;
    return report;
}

}  // namespace quillet
