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
#include "support/command_output.h"
#include "support/private_server.h"

namespace quillet::testing {

// One page with one line of text, framed as a job frames its document.
inline Expected<SpoolReceipt> printOnePage(PrintDevice& device, const std::u32string& text) {
    device.startDocument("Quillet/2");
    device.createLogFont(1, makeOutlineFattrs("Helvetica"));
    device.setCharSet(1);
    device.setCharBox({charBoxForPoints(12), charBoxForPoints(12)});
    device.setTextAlignment(TA_LEFT, TA_BOTTOM);
    device.charStringAt({1000, 20000}, text);
    return device.endDocument();
}

// The text pdftotext reads from a PDF.
inline std::string pdfText(const std::filesystem::path& pdf) {
    return testing::commandOutput("pdftotext '" + pdf.string() + "' - 2>/dev/null");
}

}  // namespace quillet::testing
