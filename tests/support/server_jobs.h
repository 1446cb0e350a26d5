// The jobs a print server holds for a queue, as the tests that print on it check them.
#pragma once

#include <cups/cups.h>

#include <map>
#include <memory>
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

// The named attributes of job as the server holds them, each as its text ("iso_a5_148x210mm",
// "2"), asked on this thread's default connection; absent ones are left out.
inline std::map<std::string, std::string> jobAttributes(int job,
                                                        const std::vector<const char*>& names) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(names.size()), nullptr, names.data());
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> response(
        cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), ippDelete);
    std::map<std::string, std::string> found;
    if (!response)
        return found;
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
         a = ippNextAttribute(response.get())) {
        if (ippGetGroupTag(a) != IPP_TAG_JOB || ippGetName(a) == nullptr)
            continue;
        char text[1024];
        ippAttributeString(a, text, sizeof text);
        found[ippGetName(a)] = text;
    }
    return found;
}

}  // namespace quillet::testing
