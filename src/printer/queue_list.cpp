/*
 * Turns each destination the print server lists into a queue record and adds the built-in PDF
 * record behind them, so both kinds reach the callers as one type. State bits and job count are
 * copied while listing; the text functions read only the record and never ask the server again. A
 * driver name is a token, optionally followed by a dot and a description, and isPdfQueue depends
 * on that shape.
 */
#include "printer/queue_list.h"

#include <algorithm>
#include <cstring>

#include "base/translation.h"
#include "cups/server_destinations.h"
#include "printer/job_options.h"
#include "printer/pdf_papers.h"

namespace quillet {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : "," + name;
    }
    return text;
}

PRQINFO3 queueFromDestination(const ServerDestination& dest) {
    PRQINFO3 queue;
    queue.name = dest.name;
    if (dest.instance) {
        queue.name += "/" + *dest.instance;
    }
    queue.comment = dest.option("printer-info");
    // A destination with members lists them here, comma-separated; one without stands for itself.
    queue.printers = dest.members.empty() ? dest.name : joined(dest.members);
    const std::string makeAndModel = dest.option("printer-make-and-model");
    queue.driverName = makeAndModel.empty() ? std::string(kCupsDriverToken)
                                            : std::string(kCupsDriverToken) + "." + makeAndModel;
    if (dest.stopped) {
        queue.fsStatus = PRQ3_PAUSED;
    }
    // Added with |= after the plain assignment above, so a queue that is both stopped and
    // rejecting keeps both bits, 0x0101.
    if (dest.option("printer-is-accepting-jobs") == "false")
        queue.fsStatus |= PRQ3_REJECTING;
    // Clamped before the cast, which would otherwise wrap: 70000 jobs are stored as 65535, not
    // 4464, and a negative count becomes 0.
    queue.cJobs = static_cast<uint16_t>(std::clamp(dest.queuedJobs, 0, 0xffff));
    queue.driverData = makeDriverData(makeAndModel, JobOptions{});
    return queue;
}

}  // namespace

std::vector<PRQINFO3> enumerateQueues(std::string* serverProblem) {
    std::vector<PRQINFO3> queues;
    ServerDestinations listed = listServerDestinations();
    for (const ServerDestination& dest : listed.destinations)
        queues.push_back(queueFromDestination(dest));
    if (serverProblem != nullptr)
        *serverProblem = std::move(listed.problem);
    // Added whatever the server answered, so the result is never empty.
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
    // Without a dot, find gives npos and substr keeps the whole name, so "PDF" and "PDF.Save as
    // PDF" both yield the token "PDF".
    const std::string_view driver(queue.driverName);
    return queue.name == kPdfQueueName && driver.substr(0, driver.find('.')) == kPdfDriverToken;
}

bool compareQueueComments(const PRQINFO3& a, const PRQINFO3& b) {
    // Equal comments must give false, as std::sort needs a strict order.
    return std::strcmp(a.comment.c_str(), b.comment.c_str()) < 0;
}

void sortQueues(std::vector<PRQINFO3>& queues) {
    std::sort(queues.begin(), queues.end(), compareQueueComments);
}

std::string queueStateText(const PRQINFO3& queue) {
    const bool stopped = (queue.fsStatus & PRQ3_PAUSED) != 0;
    const bool rejecting = (queue.fsStatus & PRQ3_REJECTING) != 0;
    if (stopped && rejecting)
        return _("stopped, not accepting jobs");
    return stopped ? _("stopped") : rejecting ? _("not accepting jobs") : "";
}

std::string queueDisplayName(const PRQINFO3& queue) {
    // The record keeps the untranslated comment, so it is translated only here; a PDF queue with
    // another comment shows that one unchanged.
    if (queue.name == kPdfQueueName && queue.comment == kPdfQueueComment)
        return _(kPdfQueueComment);
    return queue.comment.empty() ? queue.name : queue.comment;
}

}  // namespace quillet
