// Feeds arbitrary bytes as a queue's stored driver data (the profile keeps it, so it may be
// damaged or come from another version) to the job-option decoding. Checks that the
// options either decode or are refused as a whole, that decoded options written again
// decode to the same options, that storing them into a queue and reading them back gives
// them again, and that what a job reads of them agrees with the options.
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "printer/job_options.h"
#include "printer/pdf_printer_device.h"
#include "records/record_codec.h"

namespace {

using namespace quillet;
using fuzzing::require;

bool encodable(const JobOptions& options) {
    if (options.size() > kMaxJobOptions)
        return false;
    for (const auto& [name, value] : options) {
        if (name.size() > kMaxJobOptionText || value.size() > kMaxJobOptionText ||
            name.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            return false;
    }
    return true;
}

void requireQueueReads(const PRQINFO3& queue) {
    const JobOptions options = jobOptionsOf(queue);
    const QueueJobOptions decoded = decodeQueueJobOptions(queue);
    require(decoded.values == options);
    const auto mode = options.find("print-color-mode");
    require(decoded.monochrome == (mode != options.end() && mode->second == "monochrome"));
    const auto folder = options.find(kOutputFolderOption);
    if (folder == options.end())
        require(decoded.outputFolder.empty());

    // Stored again, the queue reads the same options, whatever its driver data held before.
    PRQINFO3 stored = queue;
    storeJobOptions(stored, options);
    if (encodable(options))
        require(jobOptionsOf(stored) == options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);

    // The bytes as the options' own format.
    if (const std::optional<JobOptions> options = decodeJobOptions(bytes)) {
        require(options->size() <= kMaxJobOptions);
        for (const auto& [name, value] : *options)
            require(!name.empty());
        if (encodable(*options)) {
            const std::vector<uint8_t> again = encodeJobOptions(*options);
            require(again.size() == size);
            require(decodeJobOptions(again) == options);
        }
    }

    // The bytes as a stored driver data record, and as the general data of one.
    PRQINFO3 queue;
    queue.driverData = decodeDrivData(bytes);
    if (queue.driverData) {
        require(decodeDrivData(encodeDrivData(*queue.driverData)) == queue.driverData);
        requireQueueReads(queue);
    }
    DRIVDATA raw;
    raw.lVersion = kJobOptionsVersion;
    raw.abGeneralData.assign(bytes.begin(), bytes.end());
    queue.driverData = raw;
    requireQueueReads(queue);
    return 0;
}
