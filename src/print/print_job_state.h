// The state of one running job, inside the print room: the whole job (print_job.cpp) and the
// sheet book of the preview (sheet_book.cpp) lay out and draw with the same code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    TextFlow flow;
    int32_t pageNumber = 1;
    int32_t carryPending = 0;
    PageArea edges;  // the edge set the sheet is drawn in
};

// Why a path cannot be printed, or empty when it can: a job reads its file more than once, so
// anything but a regular file is refused before a document is started.
std::string unprintableReason(const std::string& path);

// The state of one job: its records, its device, its file and the text flow.
class PrintJob {
public:
    PrintJob(JobSnapshot& job, PrintDevice& device, const Clock& clock, LineReader& file,
             const PageRange& pages, const JobControl& control)
        : opt_(job.options),
          geo_(job.geometry),
          device_(device),
          file_(file),
          control_(control),
          pages_(pages),
          render_{device, job.options,    job.fontinfo,
                  flow_,  control.cancel, LineRules::from(job.listing)},
          fields_{device, job.options, clock},
          layout_(opt_.oneSided ? kOnePagePerSheet : kTwoPagesPerSheet) {}

    JobOutcome run();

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
    int32_t pageNumber() const { return opt_.pageNumber; }
    // Where the two pages of a sheet meet, in page units; 0 for one page per sheet.
    int32_t middle() const { return mid_; }

private:
    AreaOutcome fillBody(bool countOnly, int32_t bottomEnabled);
    void chooseEdgeSet();
    bool sheetWanted() const;
    int32_t pagesOnThisSheet() const;
    bool confirmSheetCount();
    bool stopRequested();
    int32_t sheetCount() const;
    bool printPages(AreaOutcome (PrintJob::*drawOne)(int32_t));
    bool printOneSided();
    bool printTwoSided();
    AreaOutcome printOneSidedPage(int32_t bottomEnabled);
    AreaOutcome printTwoSidedSheet(int32_t bottomEnabled);
    void report(JobProgress::Phase phase);
    JobOutcome fail(std::string error);
    std::string fileName() const { return std::string(fixedText(opt_.fileName)); }
    std::string changedMessage() const;
    bool sameBytesAsCounted();
    std::string grownNotice() const;

    OptionsRecord& opt_;
    PageGeometry& geo_;
    PrintDevice& device_;
    LineReader& file_;
    const JobControl& control_;
    const PageRange& pages_;
    TextFlow flow_;
    RenderContext render_;
    SheetFields fields_;
    SheetLayout layout_;
    LineStyler* styler_ = nullptr;
    int32_t mid_ = 0;
    std::string error_;
    bool cancelled_ = false;
    int32_t pagesPrinted_ = 0;
    std::uint64_t countedBytes_ = 0;
    std::uint32_t countedChecksum_ = 0;
};

}  // namespace quillet
