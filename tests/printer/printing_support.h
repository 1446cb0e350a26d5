// Helpers for the tests that print real documents.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "device/print_device.h"
#include "fonts/font_library.h"
#include "records/records.h"

namespace quillet::testing {

// The private test server's socket, or empty when the tests run without one.
inline std::string cupsServerSocket() {
    const char* server = std::getenv("CUPS_SERVER");
    return server && server[0] == '/' ? server : "";
}

#define QUILLET_NEEDS_CUPS_SERVER()                                                            \
    if (::quillet::testing::cupsServerSocket().empty())                                        \
    GTEST_SKIP() << "CUPS_SERVER is not set: start scripts/cupsd-private.sh (scripts/test.sh " \
                    "does) to run the print-server tests"

// Where the test server's queues write their output.
inline std::filesystem::path cupsOutputFolder() {
    return std::filesystem::path(cupsServerSocket()).parent_path() / "out";
}

// One page with one line of text, framed as a job frames its document.
inline SpoolResult printOnePage(PrintDevice& device, const std::u32string& text) {
    device.startDocument("Quillet/2");
    device.createLogFont(1, makeOutlineFattrs("Helvetica"));
    device.setCharSet(1);
    device.setCharBox({charBoxForPoints(12), charBoxForPoints(12)});
    device.setTextAlignment(TA_LEFT, TA_BOTTOM);
    device.charStringAt({1000, 20000}, text);
    return device.endDocument();
}

struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// The text pdftotext reads from a PDF.
inline std::string pdfText(const std::filesystem::path& pdf) {
    const std::string command = "pdftotext '" + pdf.string() + "' - 2>/dev/null";
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    std::string text;
    if (!pipe)
        return text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        text.append(buffer, n);
    return text;
}

}  // namespace quillet::testing
