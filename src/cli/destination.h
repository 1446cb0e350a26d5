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

struct AppliedJobOptions {
    std::string error;  // why not (a value the queue does not offer, ...); empty when applied
    // Options the queue's job properties do not name, for the server to take as job
    // attributes, as lp -o sends them.
    std::vector<JobOption> passed;
};

// NAME=VALUE options over the queue's stored ones, into its driver data: all or none. An
// option of the queue's job properties is checked against the values it offers;
// orientation-requested also takes IPP's numbers (3 to 6). Any other option of a print
// server's queue is passed; the PDF destination has nothing to pass it to and refuses it.
AppliedJobOptions applyJobOptions(PRQINFO3& queue, const std::vector<JobOption>& options);

}  // namespace quillet
