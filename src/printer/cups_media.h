// What a CUPS queue's capabilities say about media and job options, in the printer's terms.
#pragma once

#include <vector>

#include "cups/queue_capabilities.h"
#include "printer/forms.h"
#include "printer/job_options.h"

namespace quillet {

// Every medium of the queue, with a readable label ("A4", "A4 (Borderless)").
std::vector<MediaSize> readMediaList(const QueueCapabilities& queue);

// The options the queue supports with these values. Options it publishes no supported
// values for (PPD options) are kept: the server applies or ignores them.
JobOptions supportedOptions(const QueueCapabilities& queue, const JobOptions& options);

}  // namespace quillet
