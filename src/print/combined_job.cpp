// A document made of several files: each file is counted and printed as a job of its own
// would be, on the one device, so one file of the document prints as it prints alone.
#include <algorithm>
#include <optional>

#include "base/posix_file.h"
#include "base/translation.h"
#include "device/text_codec.h"
#include "highlight/job_highlighting.h"
#include "print/document_language.h"
#include "print/index_sheet.h"
#include "print/job_request.h"
#include "print/job_styling.h"
#include "print/page_range.h"
#include "print/print_job.h"
#include "print/print_job_state.h"

namespace quillet {
namespace {

struct FilePart {
    std::string path;
    PrintJob::Counted counted;
    int32_t sheets = 0;
    int32_t firstPage = 0;  // the output's page its first sheet goes on, from 0
};

Expected<LineReader> openReader(const JobSnapshot& one) {
    // The file may have been replaced since the job was built.
    const Expected<FileDescriptor> checked = openJobFile(one.path);
    if (!checked)
        return Failure{formatted(_("Cannot open \"%1\": %2"), {one.path, checked.error()})};
    Expected<LineReader> reader = openJobReader(one);
    if (!reader)
        return Failure{formatted(_("Cannot open \"%1\": %2"), {one.path, reader.error()})};
    return reader;
}

// The snapshot of one of the files, its terminal colours settled on its own start.
JobSnapshot partOf(const JobSnapshot& job, const std::string& path) {
    JobSnapshot one = job;
    one.files.clear();
    one.path = path;
    if (one.listing.terminalColours == TerminalColours::automatic) {
        if (Expected<FileDescriptor> file = openJobFile(path))
            settleTerminalColours(file->get(), one);
    }
    return one;
}

class CombinedJob {
public:
    CombinedJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock,
                const JobControl& control, const PageRange& all)
        : job_(job), device_(device), clock_(clock), control_(control), all_(all) {}

    JobResult run();

private:
    bool countAll();
    void placeFiles(int32_t indexPages);
    bool printFile(const FilePart& part, int32_t pagesBefore);
    void startFilePage(const FilePart& part);
    void beginTaggedFile(const std::string& path);
    JobResult fail(std::string error);

    const JobSnapshot& job_;
    PrintDevice& device_;
    const Clock& clock_;
    const JobControl& control_;
    const PageRange& all_;
    std::vector<FilePart> parts_;
    int32_t documentPages_ = 0;
    int32_t outputPages_ = 0;  // sides of paper the document takes, blanks included
    int32_t written_ = 0;      // pages of the output begun so far
    std::string error_;
    bool cancelled_ = false;
    JobReport report_;
    std::vector<std::string> notices_;
};

JobResult CombinedJob::fail(std::string error) {
    device_.abortDocument();
    device_.endDocument();
    if (!cancelled_)
        return Failure{std::move(error)};
    return JobResult::cancelledWith(report_);
}

void CombinedJob::startFilePage(const FilePart& part) {
    // The page before is ended; a blank back keeps the file's start on a front.
    if (written_ > 0)
        device_.newFrame();
    while (written_ < part.firstPage) {
        device_.newFrame();
        ++written_;
    }
}

// A tagged document holds one element per file; the first is begun before anything is
// drawn, as tagging starts with the document's output, and again after the index, which
// is an element of its own.
void CombinedJob::beginTaggedFile(const std::string& path) {
    if (!job_.listing.taggedPdf)
        return;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    device_.beginFile(decodeLine(name),
                      documentLanguage(job_.listing.encoding, messagesLocaleName()));
}

bool CombinedJob::countAll() {
    for (const std::string& path : job_.files) {
        if (isCancelled(control_.cancel)) {
            cancelled_ = true;
            return false;
        }
        const JobSnapshot one = partOf(job_, path);
        Expected<LineReader> reader = openReader(one);
        if (!reader) {
            error_ = reader.error();
            return false;
        }
        PrintJob counting(one, device_, clock_, *reader, all_, control_);
        counting.prepare();
        FilePart part{path, {}, 0, 0};
        if (!counting.countWhole(part.counted)) {
            cancelled_ = counting.cancelled();
            error_ = counting.error();
            return false;
        }
        part.sheets = sheetCountFor(part.counted.pages, job_.layout.oneSided);
        documentPages_ += part.counted.pages;
        parts_.push_back(std::move(part));
    }
    return true;
}

// Where each file's first sheet goes in the output, after the index pages.
void CombinedJob::placeFiles(int32_t indexPages) {
    int32_t page = indexPages;
    for (FilePart& part : parts_) {
        if (job_.duplex && page % 2 == 1)
            ++page;
        part.firstPage = page;
        page += part.sheets;
    }
    outputPages_ = page;
}

bool CombinedJob::printFile(const FilePart& part, int32_t pagesBefore) {
    const JobSnapshot one = partOf(job_, part.path);
    Expected<LineReader> reader = openReader(one);
    if (!reader) {
        error_ = reader.error();
        return false;
    }
    // Each file's own language when it is detected, as for a job of its own.
    const JobStyling styling = openJobStyling(one);
    const OpenedHighlighting& highlighting = styling.highlighting;
    if (LineStyler* styler = styling.styler()) {
        Expected<LineReader> ownReader = openJobReader(one);
        if (ownReader)
            styler->styleAheadFrom(std::move(*ownReader), control_.cancel);
    }
    if (!highlighting.notice.empty() &&
        std::find(notices_.begin(), notices_.end(), highlighting.notice) == notices_.end())
        notices_.push_back(highlighting.notice);
    PrintJob printing(one, device_, clock_, *reader, all_, control_);
    printing.setStyler(styling.styler());
    printing.prepare();
    printing.setDocumentPages(pagesBefore, documentPages_);
    startFilePage(part);
    if (&part != &parts_.front() || job_.index)
        beginTaggedFile(part.path);
    device_.addOutlineEntry(part.path);
    const bool printed = printing.printCounted(part.counted);
    report_.pagesPrinted += printing.pagesPrinted();
    report_.cutLines += printing.cutLines();
    written_ += part.sheets;
    if (!printed) {
        cancelled_ = printing.cancelled();
        error_ = printing.error();
        return false;
    }
    return true;
}

JobResult CombinedJob::run() {
    device_.setJobThreads(job_.listing.jobThreads);
    device_.startDocument(kDocumentName);
    beginTaggedFile(job_.files.front());
    if (!countAll())
        return fail(error_);
    PageGeometry geometry = job_.geometry;
    clampPageGeometry(geometry, device_.queryPageSize());
    const int32_t indexPages =
        job_.index ? indexPageCount(device_, geometry.normal, parts_.size()) : 0;
    placeFiles(indexPages);
    report_.pageCount = documentPages_;
    report_.sheetCount = outputPages_;
    if (control_.checkSheets && !control_.checkSheets(outputPages_))
        cancelled_ = true;
    if (cancelled_ || isCancelled(control_.cancel)) {
        cancelled_ = true;
        return fail({});
    }
    if (control_.afterCounting) {
        for (const FilePart& part : parts_)
            control_.afterCounting(part.path);
    }
    if (job_.index) {
        std::vector<IndexEntry> entries;
        int32_t firstPage = 1;
        for (const FilePart& part : parts_) {
            entries.push_back({part.path, firstPage, part.counted.lines,
                               modificationText(part.path), part.firstPage});
            firstPage += part.counted.pages;
        }
        drawIndexPages(device_, geometry.normal, entries, documentPages_);
        written_ = indexPages;
    }
    int32_t pagesBefore = 0;
    for (const FilePart& part : parts_) {
        if (!printFile(part, pagesBefore))
            return fail(error_.empty() ? device_.outputStatus().error() : error_);
        pagesBefore += part.counted.pages;
    }
    Expected<SpoolReceipt> spooled = device_.endDocument();
    if (!spooled)
        return Failure{_("The document was not printed: ") + spooled.error()};
    report_.spool = std::move(*spooled);
    for (const std::string& notice : notices_)
        report_.notice += (report_.notice.empty() ? "" : "; ") + notice;
    return report_;
}

}  // namespace

JobResult runCombinedJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock,
                         const JobControl& control) {
    const Expected<PageRange> pages = PageRange::parse(job.listing.pages);
    if (!pages)
        return Failure{_("Pages: ") + pages.error()};
    if (!pages->all())
        return Failure{
            _("Pages: ") +
            std::string(_("a page range is for one file, not for a document of several"))};
    return CombinedJob(job, device, clock, control, *pages).run();
}

}  // namespace quillet
