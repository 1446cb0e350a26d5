/*
 * Builds the drawing device of a job as a PdfDevice, handing openSink on uncalled and setting the
 * title before the caller gets the device.
 */
#include "printer/job_device.h"

#include <filesystem>

#include "pdf/pdf_device.h"

namespace quillet {

std::unique_ptr<PrintDevice> makeJobDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                                           const std::string& title,
                                           std::function<std::unique_ptr<ByteSink>()> openSink) {
    auto device = std::make_unique<PdfDevice>(form, std::move(fonts), std::move(openSink));
    device->setTitle(title);
    return device;
}

// The extension stays: "/tmp/notes.txt" gives "notes.txt", and a path ending in a slash gives an
// empty title.
std::string documentTitleFor(const std::string& sourcePath) {
    return std::filesystem::path(sourcePath).filename().string();
}

}  // namespace quillet
