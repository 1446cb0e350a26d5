/*
 * Turns a queue's job options into the bytes kept in its driver data and back. Writing skips
 * options that break the text rules, while reading is strict: one bad length, repeated name or
 * left-over byte rejects the whole block. storeJobOptions goes through makeDriverData to
 * encodeJobOptions; jobOptionsOf checks lVersion before it calls decodeJobOptions and turns a
 * failure into an empty map, so its callers cannot tell unreadable options from none.
 */
#include "printer/job_options.h"

#include <algorithm>

#include "device/text_codec.h"
#include "printer/pdf_printer_device.h"

namespace quillet {

namespace {

// Low byte first, and bits above the lowest 16 are dropped. Text lengths fit because
// encodeJobOptions passes only options validOption accepts, at most 1024 bytes each.
void putU16(std::vector<uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// Low half first: a count of 258 becomes the bytes 02 01 00 00.
void putU32(std::vector<uint8_t>& out, std::size_t value) {
    putU16(out, value & 0xffff);
    putU16(out, (value >> 16) & 0xffff);
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
    putU16(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

// Reads the general data front to back, never past its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool u16(std::size_t& value) {
        // pos_ never passes the size, so the subtraction cannot wrap; the other reads rely on the
        // same invariant.
        if (bytes_.size() - pos_ < 2) {
            return false;
        }
        value = bytes_[pos_] | (static_cast<std::size_t>(bytes_[pos_ + 1]) << 8);
        pos_ += 2;
        return true;
    }
    bool u32(std::size_t& value) {
        std::size_t low = 0;
        std::size_t high = 0;
        if (!u16(low) || !u16(high)) {
            return false;
        }
        value = low | (high << 16);
        return true;
    }
    bool text(std::string& value) {
        std::size_t size = 0;
        if (!u16(size) || size > kMaxJobOptionText || bytes_.size() - pos_ < size) {
            return false;
        }
        value.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        // A zero byte inside the text fails only after value and pos_ have changed, so the reader
        // is of no further use once this returns false.
        return value.find('\0') == std::string::npos;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    // A view, not a copy: the bytes must outlive the reader.
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

bool validOption(const std::string& name, const std::string& value) {
    return !name.empty() && name.size() <= kMaxJobOptionText && value.size() <= kMaxJobOptionText &&
           name.find('\0') == std::string::npos && value.find('\0') == std::string::npos;
}

}  // namespace

std::vector<uint8_t> encodeJobOptions(const JobOptions& options) {
    std::vector<uint8_t> out;
    // The count goes in front of the entries, so it is found in a pass of its own. Both passes
    // must apply the same test and the same limit, or decodeJobOptions would reject the result.
    std::size_t count = 0;
    for (const auto& [name, value] : options) {
        count += validOption(name, value) ? 1 : 0;
    }
    putU32(out, std::min(count, kMaxJobOptions));
    std::size_t written = 0;
    for (const auto& [name, value] : options) {
        // Past 512 valid options the rest are left out; the map is sorted, so those are the last
        // by name.
        if (written == kMaxJobOptions || !validOption(name, value)) {
            continue;
        }
        putText(out, name);
        putText(out, value);
        ++written;
    }
    return out;
}

std::optional<JobOptions> decodeJobOptions(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    std::size_t count = 0;
    if (!reader.u32(count) || count > kMaxJobOptions) {
        return std::nullopt;
    }
    JobOptions options;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        std::string value;
        // The tests run left to right, so name is checked for emptiness before emplace may move
        // from it. A name seen before makes emplace report false, which fails the whole decode.
        if (!reader.text(name) || !reader.text(value) || name.empty() ||
            !options.emplace(std::move(name), std::move(value)).second) {
            return std::nullopt;
        }
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return options;
}

JobOptions jobOptionsOf(const PRQINFO3& queue) {
    if (!queue.driverData || queue.driverData->lVersion != kJobOptionsVersion) {
        return {};
    }
    return decodeJobOptions(queue.driverData->abGeneralData).value_or(JobOptions{});
}

DRIVDATA makeDriverData(const std::string& deviceName, const JobOptions& options) {
    DRIVDATA data;
    data.lVersion = kJobOptionsVersion;
    // The cut leaves one byte of the fixed array free, and utf8SafePrefix picks the length so that
    // the limit does not split a character.
    setFixedText(data.szDeviceName,
                 std::string_view(deviceName)
                     .substr(0, utf8SafePrefix(deviceName, sizeof data.szDeviceName - 1)));
    data.abGeneralData = encodeJobOptions(options);
    return data;
}

void storeJobOptions(PRQINFO3& queue, const JobOptions& options) {
    // The name is copied into a string of its own before the assignment below replaces the record
    // it came from.
    const std::string deviceName =
        queue.driverData ? std::string(fixedText(queue.driverData->szDeviceName)) : "";
    queue.driverData = makeDriverData(deviceName, options);
}

QueueJobOptions decodeQueueJobOptions(const PRQINFO3& queue) {
    QueueJobOptions decoded;
    decoded.values = jobOptionsOf(queue);
    const auto mode = decoded.values.find("print-color-mode");
    decoded.monochrome = mode != decoded.values.end() && mode->second == "monochrome";
    const auto sides = decoded.values.find("sides");
    const auto duplex = decoded.values.find("Duplex");
    // Either option is enough: sides=one-sided together with Duplex=DuplexNoTumble still gives
    // true.
    decoded.duplex = (sides != decoded.values.end() && sides->second.starts_with("two-sided")) ||
                     (duplex != decoded.values.end() && duplex->second != "None");
    const auto folder = decoded.values.find(kOutputFolderOption);
    if (folder != decoded.values.end())
        decoded.outputFolder = folder->second;
    return decoded;
}

}  // namespace quillet
