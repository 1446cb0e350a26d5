// Times the Preview window on a generated text: from opening it to the first page drawn (and
// to that page drawn final, once the pages are counted), and from a margin change to the
// first page drawn again. Beside it, the other way to preview: write the whole PDF and render
// its first page with pdftoppm. Medians of several runs.
//
//   QT_QPA_PLATFORM=offscreen preview_bench FILE [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/preview_window.h"
#include "base/clock.h"
#include "fonts/font_library.h"
#include "pdf/cairo_device.h"
#include "pdf/file_sink.h"
#include "print/page_geometry.h"
#include "print/print_job.h"

namespace {

using namespace quillet;

constexpr int kTimeoutMs = 600000;

HCINFO a4() {
    HCINFO form = makeForm("A4", 210, 297, 5, 5, 205, 292);
    form.flAttributes = HCAPS_CURRENT;
    return form;
}

// The settings of bench/compare.sh: two pages per sheet, 7 points, numbered, titled.
JobSnapshot benchJob(const std::string& path, const char* margin) {
    JobSnapshot job;
    job.layout.oneSided = false;
    job.layout.lineNumbers = 1;
    job.path = path;
    job.layout.titleSpec = "l{%f}, C{%d %t}, r{Page %p/%P}";
    job.font.attrs = makeOutlineFattrs("Courier");
    job.font.pointSize = 7 * 65536;
    if (const Status geometry =
            computePageGeometry(MarginTexts{margin, margin, margin, margin}, a4(), job.geometry);
        !geometry)
        std::fprintf(stderr, "%s\n", geometry.error().c_str());
    return job;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct PreviewTimes {
    double firstPicture = 0;  // s from opening to the first page drawn
    double finalPicture = 0;  // s to the first page drawn after the count
    double marginChange = 0;  // s from a changed margin (pause excluded) to the page drawn final
    int32_t pages = 0;
};

PreviewTimes timePreview(const std::string& path) {
    const char* margin = "1.00";
    PreviewWindow window([&](JobRequest& request, QString&) {
        const JobSnapshot job = benchJob(path, margin);
        request.path = job.path;
        request.settings.layout = job.layout;
        request.settings.font = job.font;
        request.form = a4();
        request.margins = MarginTexts{margin, margin, margin, margin};
        return true;
    });
    window.resize(700, 900);
    PreviewTimes times;
    QElapsedTimer clock;
    double first = -1;
    window.setPictureShown([&] {
        if (first < 0)
            first = clock.nsecsElapsed() / 1e9;
    });
    clock.start();
    window.show();
    if (!QTest::qWaitFor([&] { return window.pictureFinal() && window.countComplete(); },
                         kTimeoutMs))
        std::fprintf(stderr, "the preview never showed its first page\n");
    times.finalPicture = clock.nsecsElapsed() / 1e9;
    times.firstPicture = first;
    times.pages = window.pagesKnown();

    margin = "1.50";
    first = -1;
    clock.restart();
    window.refresh();
    if (!QTest::qWaitFor([&] { return window.pictureFinal() && window.countComplete(); },
                         kTimeoutMs))
        std::fprintf(stderr, "the preview never showed the changed page\n");
    times.marginChange = clock.nsecsElapsed() / 1e9;
    return times;
}

// The other design: the job writes its whole PDF, then poppler renders the first page.
double timePdfThenRender(const std::string& path, const std::string& scratch) {
    const auto start = std::chrono::steady_clock::now();
    JobSnapshot job = benchJob(path, "1.00");
    const std::string pdf = scratch + ".pdf";
    CairoDevice device(a4(), std::make_shared<FontLibrary>(),
                       [&] { return std::make_unique<FileSink>(pdf, true); });
    const JobResult printed = runPrintJob(job, device, SystemClock(), {});
    if (!printed)
        std::fprintf(stderr, "job failed: %s\n", printed.error().c_str());
    const std::string render =
        "pdftoppm -r 90 -f 1 -l 1 -png '" + pdf + "' '" + scratch + "' >/dev/null 2>&1";
    if (std::system(render.c_str()) != 0)
        std::fprintf(stderr, "pdftoppm failed\n");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(pdf.c_str());
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench FILE [RUNS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> first, final, margin, pdf;
    int32_t pages = 0;
    for (int run = 0; run < runs; ++run) {
        const PreviewTimes t = timePreview(path);
        first.push_back(t.firstPicture);
        final.push_back(t.finalPicture);
        margin.push_back(t.marginChange);
        pages = t.pages;
        pdf.push_back(timePdfThenRender(path, "/tmp/preview_bench_" + std::to_string(::getpid())));
    }
    const std::string heading =
        "median of " + std::to_string(runs) + " runs, " + std::to_string(pages) + " pages";
    std::printf("%-44s %9s\n", heading.c_str(), "seconds");
    std::printf("%-44s %9.3f\n", "preview: open -> first page drawn", median(first));
    std::printf("%-44s %9.3f\n", "preview: open -> first page final (counted)", median(final));
    std::printf("%-44s %9.3f\n", "preview: margin change -> page final", median(margin));
    std::printf("%-44s %9.3f\n", "whole PDF + pdftoppm page 1", median(pdf));
    std::printf("%-44s %9.1fx\n", "ratio PDF way / preview first page",
                median(pdf) / median(first));
    std::printf("%-44s %9.1fx\n", "ratio PDF way / preview final page",
                median(pdf) / median(final));
    return 0;
}
