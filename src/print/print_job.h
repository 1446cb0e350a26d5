// One print job: counts the pages, then prints every sheet, on its own copy of the records
// and its own device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/clock.h"
#include "device/print_device.h"
#include "print/page_geometry.h"
#include "records/records.h"

namespace quillet {

// Everything a job reads, copied when its command starts, so nothing the dialog does later
// can change a running job.
struct JobSnapshot {
    OptionsRecord options{};
    FONTDLG fontinfo;
    PageGeometry geometry;
};

struct JobProgress {
    enum class Phase { counting, printing } phase = Phase::counting;
    int32_t page = 0;       // page counted or being printed
    int32_t pageCount = 0;  // known once counting is over, else 0
};

using ProgressCallback = std::function<void(const JobProgress&)>;

struct JobOutcome {
    bool ok = false;
    std::string error;  // a sentence for the user when !ok
    int32_t pageCount = 0;
    SpoolResult spool;
};

inline constexpr const char* kDocumentName = "Quillet/2";

// What the title and bottom fields of a sheet are drawn with.
struct SheetFields {
    PresentationSpace& ps;
    OptionsRecord& options;
    const Clock& clock;
};

// The title or bottom field of one page (one page per sheet) or of one or both halves of a
// sheet (halves 1 or 2); the right half shows the next page number.
void drawSheetTitle(SheetFields& fields, int32_t leftX, int32_t baseY, int32_t rightX, int halves);
void drawSheetBottom(SheetFields& fields, int32_t leftX, int32_t baseY, int32_t rightX, int halves);

// The whole job: opens the file, counts, prints, ends the document. Never throws.
JobOutcome runPrintJob(JobSnapshot& job, PrintDevice& device, const Clock& clock,
                       const ProgressCallback& progress);

}  // namespace quillet
