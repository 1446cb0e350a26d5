/*
 * Builds the list of queues as PRQINFO3 records. enumerateQueues connects to the server, takes its
 * destinations, then sends a second request on the same connection for class members and job
 * counts, which are matched to the destinations by name. Each destination becomes one record, with
 * or without such a match, and the PDF record is appended last even when the server gave nothing.
 * Sorting is a separate call.
 */
#include "printer/queue_list.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "cups/cups_handles.h"
#include "printer/job_options.h"
#include "printer/pdf_papers.h"

namespace quillet {

namespace {

struct PrinterFacts {
    std::vector<std::string> members;  // of a class
    int queuedJobs = 0;
};

std::string ippText(ipp_attribute_t* attribute, int index) {
    const char* text = ippGetString(attribute, index, nullptr);
    return text ? text : "";
}

// One CUPS-Get-Printers request for what the destination list does not carry.
std::map<std::string, PrinterFacts> queryPrinterFacts(http_t* http) {
    std::map<std::string, PrinterFacts> facts;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "member-names", "queued-job-count"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wanted);
    // cupsDoRequest frees the request itself, so only the response needs an owner here.
    IppPtr response(cupsDoRequest(http, request, "/"));
    if (!response) {
        return facts;
    }
    std::string name;
    PrinterFacts current;
    // Attributes arrive as one flat sequence, printer after printer, so values gather in current
    // until a separator or the end stores them. A group without a printer-name is discarded, which
    // covers the operation attributes at the head of the response.
    auto flush = [&] {
        if (!name.empty())
            facts[name] = current;
        name.clear();
        current = PrinterFacts{};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a;
         a = ippNextAttribute(response.get())) {
        const char* attrName = ippGetName(a);
        if (!attrName) {
            flush();  // a separator between printers
            continue;
        }
        if (std::strcmp(attrName, "printer-name") == 0) {
            name = ippText(a, 0);
        } else if (std::strcmp(attrName, "member-names") == 0) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                current.members.push_back(ippText(a, i));
            }
        } else if (std::strcmp(attrName, "queued-job-count") == 0) {
            current.queuedJobs = ippGetInteger(a, 0);
        }
    }
    // The last printer may have no separator after it, so it is stored here; if there was one,
    // name is already empty and nothing is added.
    flush();
    return facts;
}

// A missing option and an empty one both come back as empty text.
std::string destOption(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : "," + name;
    }
    return text;
}

PRQINFO3 queueFromDestination(const cups_dest_t& dest, const PrinterFacts* facts) {
    PRQINFO3 queue;
    queue.name = dest.name;
    // Destination "office" with instance "draft" is named "office/draft".
    if (dest.instance) {
        queue.name += std::string("/") + dest.instance;
    }
    queue.comment = destOption(dest, "printer-info");
    // A class with members a and b gives "a,b"; any other destination gives its own name, without
    // the instance.
    queue.printers = facts && !facts->members.empty() ? joined(facts->members) : dest.name;
    const std::string makeAndModel = destOption(dest, "printer-make-and-model");
    // Model "X1" gives "CUPS.X1" and no model gives plain "CUPS". isPdfQueue reads the token up to
    // the first dot, so dots inside the model do no harm.
    queue.driverName = makeAndModel.empty() ? std::string(kCupsDriverToken)
                                            : std::string(kCupsDriverToken) + "." + makeAndModel;
    // CUPS options are text, so the state number is compared in its decimal form.
    if (destOption(dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED)) {
        queue.fsStatus = PRQ3_PAUSED;
    }
    if (facts) {
        // The field has 16 bits: 70000 jobs are stored as 65535 instead of wrapping to 4464, and a
        // negative count becomes 0.
        queue.cJobs = static_cast<uint16_t>(std::clamp(facts->queuedJobs, 0, 0xffff));
    }
    queue.driverData = makeDriverData(makeAndModel, JobOptions{});
    return queue;
}

}  // namespace

std::vector<PRQINFO3> enumerateQueues(std::string* serverProblem) {
    std::vector<PRQINFO3> queues;
    std::string problem;
    Expected<HttpPtr> connected = connectToServer();
    if (!connected)
        problem = connected.error();
    if (connected) {
        HttpPtr& http = *connected;
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        DestList list(dests, count);
        // A count of zero can mean no printers or a lost connection, so the connection itself is
        // asked.
        const bool answered = !connectionFailed(http.get());
        const std::map<std::string, PrinterFacts> facts =
            answered ? queryPrinterFacts(http.get()) : std::map<std::string, PrinterFacts>{};
        // Tested again because the second request can lose the connection too. The destinations
        // already received are still listed, with the problem reported beside them.
        if (!answered || connectionFailed(http.get()))
            problem = connectionError(http.get());
        for (int i = 0; i < list.size(); ++i) {
            // The lookup uses the name without the instance, so all instances of one printer share
            // its facts.
            const auto found = facts.find(list[i].name);
            queues.push_back(
                queueFromDestination(list[i], found == facts.end() ? nullptr : &found->second));
        }
    }
    if (serverProblem != nullptr)
        *serverProblem = problem;
    queues.push_back(makePdfQueue());
    return queues;
}

PRQINFO3 makePdfQueue() {
    PRQINFO3 queue;
    queue.name = kPdfQueueName;
    queue.comment = kPdfQueueComment;
    queue.printers = kPdfQueueName;
    queue.driverName = std::string(kPdfDriverToken) + "." + kPdfQueueComment;
    queue.driverData =
        makeDriverData(kPdfQueueComment, JobOptions{{"media", systemDefaultPaper().keyword}});
    return queue;
}

bool isPdfQueue(const PRQINFO3& queue) {
    // Without a dot, find returns npos and substr yields the whole driver name, so a bare token
    // matches as well.
    const std::string_view driver(queue.driverName);
    return queue.name == kPdfQueueName && driver.substr(0, driver.find('.')) == kPdfDriverToken;
}

bool compareQueueComments(const PRQINFO3& a, const PRQINFO3& b) {
    return std::strcmp(a.comment.c_str(), b.comment.c_str()) < 0;
}

void sortQueues(std::vector<PRQINFO3>& queues) {
    std::sort(queues.begin(), queues.end(), compareQueueComments);
}

std::string queueDisplayName(const PRQINFO3& queue) {
    return queue.comment.empty() ? queue.name : queue.comment;
}

}  // namespace quillet
