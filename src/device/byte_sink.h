// Where a device's document bytes go: a file, or a spooled job.
#pragma once

#include <cstddef>
#include <string>

#include "device/print_device.h"

namespace quillet {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once the sink has failed; error() then says why.
    virtual bool write(const unsigned char* data, std::size_t size) = 0;
    // Completes the document: the file is in place or the job is queued.
    virtual Expected<SpoolReceipt> finish() = 0;
    // Throws away whatever was written: no file is left, the job is cancelled.
    virtual void cancel() = 0;
    virtual std::string error() const = 0;
};

}  // namespace quillet
