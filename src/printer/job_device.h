// The drawing device of one job: our own PDF writer, into a sink opened at first use.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/byte_sink.h"
#include "device/print_device.h"
#include "records/records.h"

namespace quillet {

class FontLibrary;

// title: what the PDF calls itself, the printed file's name.
std::unique_ptr<PrintDevice> makeJobDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                                           const std::string& title,
                                           std::function<std::unique_ptr<ByteSink>()> openSink);

// The title of the PDF of a printed file: its name without the folder.
std::string documentTitleFor(const std::string& sourcePath);

}  // namespace quillet
