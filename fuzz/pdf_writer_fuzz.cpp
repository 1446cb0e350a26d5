// Prints arbitrary text in a face and size, layout and paper picked by the input's first
// bytes, through a whole job into the device that writes the PDF itself. Checks that the job
// prints (or refuses the file with a reason), and that every PDF it writes passes
// `qpdf --check` with no warning and holds as many pages as the job says it printed sheets.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pdf/file_sink.h"
#include "pdf/pdf_device.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "support/fixed_clock.h"

namespace {

using namespace quillet;
using fuzzing::require;

// Faces of the tests' font set, with style words, and one it lacks (the fallback's case).
constexpr std::array<const char*, 8> kFaces = {
    "Courier",          "Courier Bold",      "Helvetica Oblique", "Times New Roman",
    "DejaVu Sans Mono", "DejaVu Serif Bold", "Noto Sans",         "No Such Face",
};

std::string pdfPath() {
    static const std::string path = [] {
        char name[] = "/tmp/quillet-pdf-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        require(fd >= 0);
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

// The one output file goes when the run ends, whatever the last input did with it.
void removeOutput() {
    std::remove(pdfPath().c_str());
}

std::string commandOutput(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    require(pipe != nullptr);
    char buffer[256];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe);
        out.append(buffer, got);
        if (got > 0)
            continue;
        // The fuzzer's per-input timer interrupts reads with its alarm signal.
        if (std::ferror(pipe) && errno == EINTR) {
            std::clearerr(pipe);
            continue;
        }
        break;
    }
    out += "exit " + std::to_string(::pclose(pipe));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The tests' fonts, whatever the machine has; no font match cache written anywhere.
    ::setenv("FONTCONFIG_FILE", QUILLET_FUZZ_FONTS_CONF, 1);
    ::setenv("QUILLET_CACHE_HOME", "", 1);
    require(std::system("qpdf --version >/dev/null 2>&1") == 0);
    pdfPath();
    std::atexit(removeOutput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Four bytes of settings, then the text.
    if (size < 4)
        return 0;
    const uint8_t face = data[0], points = data[1], flags = data[2], more = data[3];
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    const fuzzing::MemoryFile file(text);

    JobSnapshot job;
    job.path = file.path();
    job.font.attrs = makeOutlineFattrs(kFaces[face % kFaces.size()]);
    job.font.pointSize = (4 + points % 69) * 65536;  // 4 to 72 points
    job.layout.oneSided = flags & 1;
    job.layout.lineNumbers = flags & 2;
    job.layout.wrapLines = flags & 4;
    job.layout.shadeTitle = flags & 8;
    job.layout.bottomEnabled = flags & 16;
    job.layout.alternateMargins = flags & 32;
    job.layout.titleSpec = "l{%f}, C{%d %t}, r{Page %p/%P}";
    job.layout.bottomSpec = "c{%F}";
    job.listing.formFeedBreaks = more & 1;
    job.listing.tabWidth = (more >> 1) % 17;
    if (more & 64)
        job.listing.encoding = "auto";
    const bool landscape = flags & 64;

    HCINFO form = landscape ? makeForm("A4", 297, 210, 5, 5, 292, 205)
                            : makeForm("A4", 210, 297, 5, 5, 205, 292);
    form.flAttributes = HCAPS_CURRENT;
    require(computePageGeometry(MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"}, form,
                                job.geometry)
                .ok());

    const std::string pdf = pdfPath();
    std::remove(pdf.c_str());
    PdfDevice device(form, std::make_shared<FontLibrary>(),
                     [pdf] { return std::make_unique<FileSink>(pdf, true); });
    device.setTitle("fuzz.txt");
    const JobResult outcome = runPrintJob(job, device, FixedClock({2026, 12, 18, 1, 2, 3}), {});
    if (!outcome.ok()) {
        require(!outcome.error().empty());
        require(::access(pdf.c_str(), F_OK) != 0);  // a failed job leaves no file behind
        return 0;
    }
    require(commandOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1") == "exit 0");
    require(commandOutput("qpdf --show-npages '" + pdf + "' 2>/dev/null") ==
            std::to_string(outcome->sheetCount) + "\nexit 0");
    return 0;
}
