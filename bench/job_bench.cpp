// Prints a text file to PDF through the full job (both passes) and times it, then times
// AutoSize on the same file. Prints the figures and the peak resident memory.
//
//   job_bench FILE OUT.pdf [one|two]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/heap_reuse.h"
#include "fonts/font_library.h"
#include "pdf/file_sink.h"
#include "pdf/pdf_device.h"
#include "print/autosize.h"
#include "print/page_geometry.h"
#include "print/print_job.h"

namespace {

using namespace quillet;

// The printable area leaves 5 free at each edge of the sheet: 210 - 5 = 205 across and 297 - 5 =
// 292 up.
HCINFO a4() {
    HCINFO form = makeForm("A4", 210, 297, 5, 5, 205, 292);
    form.flAttributes = HCAPS_CURRENT;
    return form;
}

JobSnapshot benchJob(const std::string& path, bool oneSided) {
    JobSnapshot job;
    job.layout.oneSided = oneSided;
    job.layout.lineNumbers = 1;
    job.path = path;
    job.layout.titleSpec = "l{%f}, C{%d %t}, r{Page %p/%P}";
    job.font.attrs = makeOutlineFattrs("Courier");
    // The size is 16.16 fixed point, so 7 points are stored as 458752.
    job.font.pointSize = 7 * 65536;
    const Status geometry = computePageGeometry(
        MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"}, a4(), job.geometry);
    if (!geometry.ok())
        std::fprintf(stderr, "%s\n", geometry.error().c_str());
    return job;
}

std::unique_ptr<PdfDevice> pdfDevice(const std::string& out) {
    // The lambda holds its own copy of the name, because the device keeps it after this call
    // returns and the argument may be a temporary, as the AutoSize run's is.
    return std::make_unique<PdfDevice>(a4(), std::make_shared<FontLibrary>(),
                                       [out] { return std::make_unique<FileSink>(out, true); });
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// On Linux ru_maxrss is in KiB and is the high-water mark of the whole process; it never falls
// between the two runs.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: job_bench FILE OUT.pdf [one|two]\n");
        return 2;
    }
    keepFreedMemoryForReuse();
    const std::string path = argv[1], out = argv[2];
    // A missing third argument, or one other than exactly "one", gives two-sided.
    const bool oneSided = argc > 3 && std::string(argv[3]) == "one";

    JobSnapshot job = benchJob(path, oneSided);
    // The clock starts before the device is built, so creating its font library counts as job
    // time.
    auto start = std::chrono::steady_clock::now();
    auto device = pdfDevice(out);
    const JobResult printed = runPrintJob(job, *device, SystemClock(), {});
    const double jobSeconds = secondsSince(start);
    if (!printed) {
        std::fprintf(stderr, "job failed: %s\n", printed.error().c_str());
        return 1;
    }

    // AutoSize gets a fresh job and its own device with a new FontLibrary, so it takes over no
    // fonts loaded by the first run. The ".autosize" suffix keeps its sink off the PDF just
    // printed.
    JobSnapshot fit = benchJob(path, oneSided);
    start = std::chrono::steady_clock::now();
    auto fitDevice = pdfDevice(out + ".autosize");
    const AutoSizeResult size = runAutoSize(fit, *fitDevice);
    const double fitSeconds = secondsSince(start);
    if (!size)
        std::fprintf(stderr, "AutoSize failed: %s\n", size.error().c_str());

    // autosize_points 0 marks a failed AutoSize, which still exits with 0; a failed print job has
    // already returned 1.
    std::printf(
        "job_seconds %.3f\npages %d\nautosize_seconds %.3f\nautosize_points %d\n"
        "peak_rss_kib %ld\n",
        jobSeconds, printed->pageCount, fitSeconds, size ? *size : 0, peakKiB());
    return 0;
}
