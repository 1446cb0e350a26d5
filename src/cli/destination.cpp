#include "cli/destination.h"

#include <strings.h>

#include "printer/job_options.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

bool sameQueueName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool storedIsPdf(const std::optional<PRQINFO3>& stored) {
    return stored && isPdfQueue(*stored);
}

}  // namespace

bool wantsPdfDestination(const CliOptions& cli, const std::optional<PRQINFO3>& stored) {
    if (cli.outputPath || cli.printer == kPdfQueueName)
        return true;
    if (cli.printer)
        return false;
    return !stored || isPdfQueue(*stored);
}

std::optional<PRQINFO3> chooseQueue(const CliOptions& cli, const std::optional<PRQINFO3>& stored,
                                    const std::vector<PRQINFO3>& known, std::string& error) {
    if (wantsPdfDestination(cli, stored))
        return storedIsPdf(stored) ? *stored : makePdfQueue();
    if (!cli.printer)
        return stored;
    if (stored && !isPdfQueue(*stored) && sameQueueName(stored->pszName, *cli.printer)) {
        return stored;
    }
    for (const PRQINFO3& queue : known) {
        if (!isPdfQueue(queue) && sameQueueName(queue.pszName, *cli.printer))
            return queue;
    }
    error = "no printer queue \"" + *cli.printer + "\" (quillet-print --list-printers shows them)";
    return std::nullopt;
}

void applyJobOptions(PRQINFO3& queue, const std::vector<JobOption>& options) {
    if (options.empty())
        return;
    JobOptions merged = jobOptionsOf(queue);
    for (const JobOption& option : options)
        merged[option.name] = option.value;
    storeJobOptions(queue, merged);
}

}  // namespace quillet
