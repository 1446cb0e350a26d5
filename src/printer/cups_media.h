// What a CUPS destination's capabilities say about media and job options.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "cups/cups_handles.h"
#include "printer/forms.h"
#include "printer/job_options.h"

namespace quillet {

struct DestinationInfo {
    http_t* http;
    cups_dest_t* dest;
    cups_dinfo_t* info;
};

// The destination whose capabilities describe a queue: the queue itself, or, for a class
// that reports no media of its own, the first of its members (members: names separated by
// commas) that answers. Jobs still go to the queue itself.
struct DescribedQueue {
    DestPtr dest;
    DestInfoPtr info;
    std::string describedBy;  // the queue's own name or the member's
};

// Fails, with the reason, when neither the queue nor a member answers.
Expected<DescribedQueue> describeQueue(http_t* http, const std::string& queueName,
                                       const std::string& members);

// Every medium of the destination, with a readable label ("A4", "A4 (Borderless)").
std::vector<MediaSize> readMediaList(const DestinationInfo& d);

// The keyword of the destination's default medium; empty when it reports none.
std::string defaultMediaKeyword(const DestinationInfo& d);

// The options the destination supports with these values. Options it publishes no
// supported values for (PPD options) are kept: the server applies or ignores them.
JobOptions supportedOptions(const DestinationInfo& d, const JobOptions& options);

}  // namespace quillet
