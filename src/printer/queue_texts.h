// The two in-place rules the job-properties service applies to a queue's texts.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::size_t kMaxDriverName = 127;
inline constexpr std::size_t kMaxDeviceName = 31;

struct DriverDeviceNames {
    std::string driver;
    std::string device;
    bool operator==(const DriverDeviceNames&) const = default;
};

// "DRIVER.Device" split at its first "." when at least one character comes before it;
// otherwise the whole text is the driver and the device is empty. Cut to 127 and 31.
DriverDeviceNames splitDriverName(std::string_view driverName);

// Keeps only the first printer of a comma-separated list.
void cutToFirstPrinter(std::string& printers);

}  // namespace quillet
