// The state of one running job, inside the print room: the whole job (print_job.cpp) and the
// sheet book of the preview (sheet_book.cpp) lay out and draw with the same code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fields/field_renderer.h"
#include "print/page_range.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "render/line_reader.h"
#include "render/text_renderer.h"

namespace quillet {

// Where a sheet starts in the laid-out text: all a pass carries into it, so the sheet can be
// drawn alone exactly as a pass from the first page draws it.
struct SheetStart {
    std::uint64_t offset = 0;  // bytes of the file consumed before the sheet
    TextFlow flow;             // its page number is the sheet's first
    PageArea edges;            // the edge set the sheet is drawn in
};

// The state of one job: its settings, its device, its file, the text flow (which carries the
// page number) and the page count.
class PrintJob {
public:
    PrintJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock, LineReader& file,
             const PageRange& pages, const JobControl& control)
        : job_(job),
          geo_(job.geometry),
          device_(device),
          clock_(clock),
          file_(file),
          control_(control),
          pages_(pages),
          render_{device, job.layout,     job.font,
                  flow_,  control.cancel, LineRules::from(job.listing)},
          layout_(job.layout.oneSided ? kOnePagePerSheet : kTwoPagesPerSheet) {}

    JobResult run();

    // The pieces the sheet book runs on their own. prepare() fits the geometry to the
    // device; the counting pass then calls atSheet before each sheet (false stops it as a
    // cancel does); a sheet resumed at its start is drawn by drawSheet.
    void prepare();
    void resetPass();
    bool countPages(const std::function<bool(const SheetStart&)>& atSheet = {});
    SheetStart sheetStart() const;
    bool resumeAt(const SheetStart& start, std::uint64_t limit);
    AreaOutcome drawSheet();
    // Reads the printed lines through styler (highlighting); the counting pass never does.
    void setStyler(LineStyler* styler) { styler_ = styler; }
    const std::string& error() const { return error_; }
    bool cancelled() const { return cancelled_; }
    int32_t pageNumber() const { return flow_.pageNumber; }
    // Known once the counting pass is over; until then what setPageCount said.
    void setPageCount(int32_t pages) { pageCount_ = pages; }
    // Where the two pages of a sheet meet, in page units; 0 for one page per sheet.
    int32_t middle() const { return mid_; }

    // One file of a document of several: what its counting pass found, so that it can be
    // printed later through a reader opened anew, and the pages of the files before it.
    struct Counted {
        int32_t pages = 0;
        std::uint64_t bytes = 0;
        std::uint32_t checksum = 0;
        int64_t lines = 0;
    };
    // After prepare(), with the device's document already started: false when error() or
    // cancelled() says why.
    bool countWhole(Counted& counted);
    bool printCounted(const Counted& counted);
    // %n and %N: the document's page is before + the file's page.
    void setDocumentPages(int32_t before, int32_t total) {
        documentPagesBefore_ = before;
        documentPages_ = total;
    }
    int32_t pagesPrinted() const { return pagesPrinted_; }
    int64_t cutLines() const { return flow_.cutLines; }

private:
    AreaOutcome fillBody(bool countOnly, bool bottomEnabled);
    void drawSheetField(FieldKind kind, int32_t leftX, int32_t baseY, int32_t rightX, int halves);
    void chooseEdgeSet();
    bool sheetWanted() const;
    int32_t pagesOnThisSheet() const;
    bool confirmSheetCount();
    bool stopRequested();
    int32_t sheetCount() const;
    bool printPages(AreaOutcome (PrintJob::*drawOne)(bool));
    bool printOneSided();
    bool printTwoSided();
    AreaOutcome printOneSidedPage(bool bottomEnabled);
    AreaOutcome printTwoSidedSheet(bool bottomEnabled);
    void report(JobProgress::Phase phase);
    JobResult fail(std::string error);
    const std::string& fileName() const { return job_.path; }
    std::string changedMessage() const;
    bool sameBytesAsCounted();
    std::string grownNotice() const;

    const JobSnapshot& job_;
    // The job's own copy of the page areas: the edge set in use changes while it runs.
    PageGeometry geo_;
    PrintDevice& device_;
    const Clock& clock_;
    LineReader& file_;
    const JobControl& control_;
    const PageRange& pages_;
    TextFlow flow_;
    RenderContext render_;
    SheetLayout layout_;
    int32_t pageCount_ = 0;
    LineStyler* styler_ = nullptr;
    int32_t mid_ = 0;
    std::string error_;
    bool cancelled_ = false;
    int32_t pagesPrinted_ = 0;
    int32_t sheetsPrinted_ = 0;
    std::string fieldOverlap_;  // where a field's blocks first overlapped, if they did
    std::uint64_t countedBytes_ = 0;
    std::uint32_t countedChecksum_ = 0;
    int32_t documentPagesBefore_ = 0;
    int32_t documentPages_ = 0;  // 0: a document of one file
};

}  // namespace quillet
