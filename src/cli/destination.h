// Which queue the jobs of one run go to, with the command line's job options applied.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/cli_options.h"
#include "records/records.h"

namespace quillet {

// -o or -d PDF: the built-in PDF destination (the profile's, when it stored that one, so
// its paper and folder stay); -d QUEUE: that CUPS queue (case-insensitive, as CUPS names
// are), with the profile's job options when the profile stored the same queue; neither:
// the profile's queue, else the PDF destination. known are the queues there are.
Expected<PRQINFO3> chooseQueue(const CliOptions& cli, const std::optional<PRQINFO3>& stored,
                               const std::vector<PRQINFO3>& known);

// True when the queue needs no print server, so the run need not ask one for its queues.
bool wantsPdfDestination(const CliOptions& cli, const std::optional<PRQINFO3>& stored);

// NAME=VALUE options over the queue's stored ones, into its driver data: all or none. Empty
// when applied, else why not (an option the queue lacks, a value it does not offer).
std::string applyJobOptions(PRQINFO3& queue, const std::vector<JobOption>& options);

}  // namespace quillet
