// The job options a queue's driver data carries (media, sides, colour mode, PPD options,
// the PDF destination's folder...). Stored in DRIVDATA's general data in a format of ours,
// versioned by lVersion:
//   u32 count, then count times: u16 name length, name bytes, u16 value length, value bytes
// (little-endian, no terminating zeros, names unique and not empty, nothing after the last).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/records.h"

namespace quillet {

using JobOptions = std::map<std::string, std::string>;

inline constexpr int32_t kJobOptionsVersion = 1;
inline constexpr std::size_t kMaxJobOptions = 512;
inline constexpr std::size_t kMaxJobOptionText = 1024;

std::vector<uint8_t> encodeJobOptions(const JobOptions& options);

// Nothing when the bytes are truncated, too long, or otherwise not what encode writes.
std::optional<JobOptions> decodeJobOptions(std::span<const uint8_t> bytes);

// The queue's stored options; empty (the queue's defaults) when it has no driver data, or
// driver data of another version or that does not decode.
JobOptions jobOptionsOf(const PRQINFO3& queue);

// The queue's options decoded once, with what a job reads of them.
struct QueueJobOptions {
    JobOptions values;
    bool monochrome = false;  // print-color-mode=monochrome: highlighting prints in black
    std::string outputFolder;  // the PDF destination's folder; empty: none chosen
    bool duplex = false;  // sides=two-sided-*, or a PPD's Duplex other than None
};

QueueJobOptions decodeQueueJobOptions(const PRQINFO3& queue);

// Driver data holding options, for a device named deviceName (cut to 31 characters).
DRIVDATA makeDriverData(const std::string& deviceName, const JobOptions& options);

// Replaces the queue's options in place, keeping its device name when it has driver data.
void storeJobOptions(PRQINFO3& queue, const JobOptions& options);

}  // namespace quillet
