#include "printer/job_device.h"

#include "pdf/cairo_device.h"

namespace quillet {

std::unique_ptr<PrintDevice> makeJobDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts,
                                           std::function<std::unique_ptr<ByteSink>()> openSink) {
    return std::make_unique<CairoDevice>(form, std::move(fonts), std::move(openSink));
}

}  // namespace quillet
