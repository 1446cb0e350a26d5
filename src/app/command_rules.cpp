#include "app/command_rules.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quillet {

namespace {

// The largest size whose 16.16 value still fits a signed 32-bit field.
constexpr double kLargestPoints = std::numeric_limits<int32_t>::max() / 65536;

}  // namespace

const char* missingArgument(const OptionsRecord& options) {
    if (options.fileChosen == 0)
        return kChooseFileFirst;
    if (options.fontChosen == 0)
        return kChooseFontFirst;
    if (options.printerChosen == 0)
        return kChoosePrinterFirst;
    return nullptr;
}

std::optional<int32_t> wholePointsFromSizeText(std::string_view text) {
    // The field holds at most 19 characters of interest; strtod needs a terminated copy.
    const std::string copy(text.substr(0, 19));
    const char* begin = copy.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    const double whole = std::floor(value);
    if (whole < 1 || whole > kLargestPoints)
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

std::string sizeFieldText(int32_t fxPointSize) {
    return std::to_string(static_cast<uint32_t>(fxPointSize / 65536));
}

std::string progressText(const JobProgress& progress) {
    if (progress.phase == JobProgress::Phase::counting) {
        return "Counting pages: " + std::to_string(progress.page);
    }
    return "Printing page " + std::to_string(progress.page) + " of " +
           std::to_string(progress.pageCount);
}

}  // namespace quillet
