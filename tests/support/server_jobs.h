// The jobs a print server holds for a queue, as the tests that print on it check them.
#pragma once

#include <cups/cups.h>

#include <string>
#include <vector>

namespace quillet::testing {

struct ServerJob {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// Every job of queue numbered above after, finished ones too, asked on this thread's
// default connection (CUPS_SERVER).
inline std::vector<ServerJob> serverJobs(const std::string& queue, int after = 0) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<ServerJob> found;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > after)
            found.push_back({jobs[i].id, jobs[i].state});
    cupsFreeJobs(count, jobs);
    return found;
}

}  // namespace quillet::testing
