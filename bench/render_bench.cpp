// Lays a text file out with the body-text renderer, counting only or drawing into a PDF, and
// prints lines per second and peak memory. Usage: render_bench FILE count|draw [OUT.pdf]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "pdf/cairo_device.h"
#include "pdf/file_sink.h"
#include "render/text_renderer.h"

namespace {

using namespace quillet;

HCINFO a4Form() {
    return makeForm("A4", 210, 297, 5, 5, 205, 292);
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// result keeps the outcome that ended the loop, so main can tell an unusable area from text that
// ran out.
struct PassFigures {
    int64_t lines = 0;
    int32_t pages = 0;
    double seconds = 0;
    AreaOutcome result = AreaOutcome::textEnded;
};

// Calls fillSheetText once per sheet until it reports something other than full. The reader and
// flow carry the position and the counters from one sheet to the next, so both must outlive the
// loop.
PassFigures layOut(CairoDevice& device, LineReader& file, bool countOnly) {
    JobLayout options{};
    options.oneSided = 1;
    options.lineNumbers = 1;
    options.wrapLines = 1;
    JobFont fontinfo;
    fontinfo.attrs = makeOutlineFattrs("Courier");
    // 9 points in 16.16 fixed point, that is 589824.
    fontinfo.pointSize = 9 << 16;
    TextFlow flow;
    RenderContext ctx{device, options, fontinfo, flow};
    const SIZEL page = device.queryPageSize();

    const auto start = std::chrono::steady_clock::now();
    // Starting as full lets the loop run at least once, even for an empty file.
    AreaOutcome result = AreaOutcome::full;
    while (result == AreaOutcome::full) {
        // The first page is drawn without a newFrame, and counting needs no frames. Asking before
        // page 1 as well would put an extra frame ahead of the text.
        if (!countOnly && flow.pageNumber > 1)
            device.newFrame();
        // The text area keeps 300 units free at three edges and 800 at the far vertical one: a
        // page of 2100 by 2970 units would give 300 to 1800 by 300 to 2170.
        result = fillSheetText(ctx, 300, 300, page.cx - 300, page.cy - 800, file, countOnly);
    }
    PassFigures figures;
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.lines = flow.lineCounter;
    figures.pages = flow.pageNumber;
    figures.result = result;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[2], "count") != 0 && std::strcmp(argv[2], "draw") != 0)) {
        std::fprintf(stderr, "usage: %s FILE count|draw [OUT.pdf]\n", argv[0]);
        return 2;
    }
    const bool countOnly = std::strcmp(argv[2], "count") == 0;
    const std::string output = argc > 3 ? argv[3] : "render_bench.pdf";
    Expected<LineReader> file = LineReader::open(argv[1]);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", argv[1], file.error().c_str());
        return 1;
    }
    CairoDevice device(a4Form(), std::make_shared<FontLibrary>(),
                       [&] { return std::make_unique<FileSink>(output, true); });
    // Counting opens a document too, since layOut works against the same device; that document is
    // dropped again below.
    device.startDocument("Quillet/2");
    const PassFigures figures = layOut(device, *file, countOnly);
    const auto end = std::chrono::steady_clock::now();
    // Finishing the PDF is timed apart from the layout. When counting, this step does nothing and
    // its time is close to zero.
    const Expected<SpoolReceipt> spooled =
        countOnly ? Expected<SpoolReceipt>{} : device.endDocument();
    const double endSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - end).count();
    if (countOnly)
        device.abortDocument();
    // A read error is held by the reader, not by the layout result, so it is asked for separately.
    // The receipt matters only when drawing.
    if (figures.result == AreaOutcome::unusable || !file->error().empty() ||
        (!countOnly && !spooled.ok())) {
        std::fprintf(stderr, "failed: %s%s\n", file->error().c_str(), spooled.error().c_str());
        return 1;
    }
    // The rate leaves the finishing time out: 50000 lines in 0.5 s plus 0.2 s to finish print as
    // 100000 lines/s.
    std::printf("%s: %lld lines, %d pages, %.3f s (+%.3f s to finish), %.0f lines/s, peak %ld KB\n",
                countOnly ? "count" : "draw", static_cast<long long>(figures.lines), figures.pages,
                figures.seconds, endSeconds, figures.lines / figures.seconds,
                peakResidentKilobytes());
    return 0;
}
