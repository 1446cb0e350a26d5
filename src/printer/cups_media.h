// What a CUPS destination's capabilities say about media and job options.
#pragma once

#include <string>
#include <vector>

#include "cups/cups_handles.h"
#include "printer/forms.h"
#include "printer/job_options.h"

namespace quillet {

struct DestinationInfo {
    http_t* http;
    cups_dest_t* dest;
    cups_dinfo_t* info;
};

// Every medium of the destination, with a readable label ("A4", "A4 (Borderless)").
std::vector<MediaSize> readMediaList(const DestinationInfo& d);

// The keyword of the destination's default medium; empty when it reports none.
std::string defaultMediaKeyword(const DestinationInfo& d);

// The options the destination supports with these values. Options it publishes no
// supported values for (PPD options) are kept: the server applies or ignores them.
JobOptions supportedOptions(const DestinationInfo& d, const JobOptions& options);

}  // namespace quillet
