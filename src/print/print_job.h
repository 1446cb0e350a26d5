// One print job: counts the pages, then prints every sheet, on its own copy of the records
// and its own device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/cancel_token.h"
#include "base/clock.h"
#include "base/result.h"
#include "device/print_device.h"
#include "print/page_geometry.h"
#include "records/highlight_options.h"
#include "records/job_settings.h"
#include "records/listing_options.h"

namespace quillet {

// Everything a job reads, copied when its command starts, so nothing the dialog does later
// can change a running job. The path has no length limit of its own.
struct JobSnapshot {
    std::string path;
    JobLayout layout;
    JobFont font;
    PageGeometry geometry;
    ListingOptions listing{};
    HighlightOptions highlight{};
    // A document of several files, in their order (path is the first of them); empty for a
    // job of one file. Each file starts a sheet of its own and has its own page numbers.
    std::vector<std::string> files;
    bool index = false;   // an index of the files on the first sheet
    bool duplex = false;  // printed on both sides: each file starts on the front of a sheet
};

struct JobProgress {
    enum class Phase { counting, printing } phase = Phase::counting;
    int32_t page = 0;        // page counted or being printed
    int32_t pageCount = 0;   // known once counting is over, else 0
    int32_t sheetCount = 0;  // likewise: the sides of paper the pages go on
};

using ProgressCallback = std::function<void(const JobProgress&)>;
// Asked once the pages are counted, before anything is printed: false cancels the job.
// This is the one question a job asks while it runs, as only the counting pass knows the
// sheet count; every other question is asked before the job starts (the job builder's
// questions, see job_request.h). A front end answers it its own way: the dialog asks on its
// thread while the job's thread waits watching the token, the command line answers from
// its options.
using SheetCountCheck = std::function<bool(int32_t sheetCount)>;

// What a job did. The whole report when it printed; when it was cancelled, how far it got.
struct JobReport {
    int32_t pageCount = 0;
    int32_t sheetCount = 0;
    int32_t pagesPrinted = 0;   // pages wholly drawn before the job ended
    int32_t sheetsPrinted = 0;  // sheets drawn; fewer than sheetCount with a page range
    int64_t cutLines = 0;       // lines cut at the right edge (wrap lines off)
    std::string notice;         // something the user should know about a job that printed
    std::string fieldOverlap;   // "the title's blocks overlap on page 1"; empty when none do
    SpoolReceipt spool;         // where the document went, when it was printed
};

// Printed (the report), cancelled (by its token or the sheet-count question; not an error,
// the report says how far it got) or failed (a sentence for the user).
using JobResult = Outcome<JobReport>;

// What a job can be told while it runs, beyond its snapshot.
struct JobControl {
    ProgressCallback progress;
    const CancelToken* cancel = nullptr;
    SheetCountCheck checkSheets;
    // For tests: called with the file's path between the counting and the printing pass, to
    // change the file as a program writing to it meanwhile would.
    std::function<void(const std::string& path)> afterCounting;
};

// One page per sheet, or two.
int32_t sheetCountFor(int32_t pageCount, bool onePagePerSheet);

inline constexpr const char* kDocumentName = "Quillet/2";

// The whole job: opens the file, counts, prints the pages in job.listing.pages, ends the
// document. Never throws. Errors about the page range begin with "Pages: ". The printing
// pass reads exactly the bytes the counting pass counted: if they changed the job fails and
// nothing is printed; if the file only grew, the counted part is printed and the outcome's
// report's notice says so. The token is looked at before each line while counting and before each
// page or sheet while printing; a cancelled job aborts its document.
JobResult runPrintJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock,
                      const JobControl& control);

// The job of a snapshot with files: every file counted first (so %N is known), then the
// index, then each file from a new sheet (the front of one when duplex), with an outline
// entry on its first page. Reads each file through a reader of its own, with its own
// encoding and highlighting language when these are detected. Called by runPrintJob.
JobResult runCombinedJob(const JobSnapshot& job, PrintDevice& device, const Clock& clock,
                         const JobControl& control);

}  // namespace quillet
