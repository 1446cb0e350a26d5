/*
 * Splits a driver name into two bounded parts and shortens a printer list, each by searching for
 * the first separator.
 */
#include "printer/queue_texts.h"

#include "device/text_codec.h"

namespace quillet {

namespace {

std::string cutText(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, utf8SafePrefix(text, limit)));
}

}  // namespace

DriverDeviceNames splitDriverName(std::string_view driverName) {
    const std::size_t dot = driverName.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {cutText(driverName, kMaxDriverName), ""};
    }
    // Only the first dot divides: "A.B.C" gives driver "A" and device "B.C".
    return {cutText(driverName.substr(0, dot), kMaxDriverName),
            cutText(driverName.substr(dot + 1), kMaxDeviceName)};
}

void cutToFirstPrinter(std::string& printers) {
    const std::size_t comma = printers.find(',');
    if (comma != std::string::npos) {
        // "a,b" becomes "a"; a list starting with a comma becomes empty.
        printers.erase(comma);
    }
}

}  // namespace quillet
