// The drawing device of one job: PDF drawn through cairo into a sink opened at first use.
#pragma once

#include <functional>
#include <memory>

#include "device/byte_sink.h"
#include "device/print_device.h"
#include "records/records.h"

namespace quillet {

class FontLibrary;

std::unique_ptr<PrintDevice> makeJobDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                                           std::function<std::unique_ptr<ByteSink>()> openSink);

}  // namespace quillet
