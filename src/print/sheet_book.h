// A job laid out once, its sheets then drawn one at a time, in any order and as often as
// wanted, by the code that prints them: what the preview shows. The counting pass notes
// where each sheet starts; drawing a sheet resumes the text there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/cancel_token.h"
#include "base/clock.h"
#include "device/print_device.h"
#include "print/page_range.h"
#include "print/print_job.h"
#include "render/line_reader.h"

namespace quillet {

struct SheetStart;

class SheetBook {
public:
    // A sheet that starts within this many bytes of the file is highlighted from the file's
    // start (the styles of constructs begun before it are right); one further in starts its
    // highlighting afresh, so that the preview stays quick on very large files.
    static constexpr std::uint64_t kHighlightFromStartBytes = 8 * 1024 * 1024;

    // Copies the job and opens its file twice, once to count and once to draw. Fails, with
    // a sentence, when the file cannot be read or the page range is not understood. A job
    // of several files is a book of each file's book, their sheets one after the other
    // (without the blank backs and the index a printed document adds).
    static Expected<std::unique_ptr<SheetBook>> open(const JobSnapshot& job);
    ~SheetBook();
    SheetBook(const SheetBook&) = delete;
    SheetBook& operator=(const SheetBook&) = delete;

    // The counting pass, measured on measure (nothing is drawn there). afterSheet is called
    // each time one more sheet is laid out and may draw the sheets known so far. The result
    // is the job's: ok with the counts, cancelled, or the error Print! would give.
    JobResult layOut(PrintDevice& measure, const CancelToken* cancel,
                     const std::function<void()>& afterSheet = {});

    bool complete() const { return complete_; }
    // Sheets laid out so far; all of them once complete.
    int32_t sheetsKnown() const;
    // Pages laid out so far; the page count once complete. A combined book of two-page
    // sheets also counts the empty right page of a file that ends on a left one.
    int32_t pagesKnown() const { return pagesKnown_; }
    // The number of the left (or only) page of a known sheet.
    int32_t firstPageOf(int32_t sheet) const;
    // The pages on a known sheet: 1, or 2 for a full sheet of the two-page layout.
    int32_t pagesOn(int32_t sheet) const;
    // True when Print! prints the sheet: it shows a page of the page range.
    bool printed(int32_t sheet) const;
    bool onePagePerSheet() const;
    // Where the pages of a two-page sheet meet, in page units from the printable area's left
    // edge; 0 for one page per sheet. Known after layOut has begun.
    int32_t middle() const { return middle_; }

    // Draws a known sheet as a document of one frame on device. Until the book is complete
    // the page-count variable shows the pages laid out so far.
    JobResult drawSheet(int32_t sheet, PrintDevice& device, const Clock& clock);

private:
    SheetBook(const JobSnapshot& job, PageRange pages, std::unique_ptr<LineReader> countFile,
              std::unique_ptr<LineReader> drawFile);

    struct Place {
        SheetBook* part;
        int32_t sheet;        // in the part
        int32_t pagesBefore;  // of the parts before it
    };
    Place placeOf(int32_t sheet) const;

    JobSnapshot job_;
    PageRange pages_;
    std::vector<std::unique_ptr<SheetBook>> parts_;  // a book per file of a combined job
    int32_t documentPagesBefore_ = 0;  // set on a part: where its pages fall in the document
    int32_t documentPages_ = 0;
    int32_t realPages_ = 0;  // a combined book's pages, without the places of empty halves
    std::unique_ptr<LineReader> countFile_;
    std::unique_ptr<LineReader> drawFile_;
    std::vector<SheetStart> starts_;
    bool complete_ = false;
    int32_t pagesKnown_ = 0;
    int32_t middle_ = 0;
    std::uint64_t countedBytes_ = 0;
};

}  // namespace quillet
