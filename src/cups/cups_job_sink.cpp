/*
 * Streams one document to a queue over a connection opened at the first write, and moves from Idle
 * to Sending once the server has a job with an open document. A refusal or broken connection goes
 * through fail(), which keeps the first reason and cancels a job already created. Public calls
 * that may talk to the server hold a PasswordScope on their own stack, so the private helpers rely
 * on their caller's scope and must not open another. The three handles are filled in order,
 * connection, destination, capabilities, since each later call needs the earlier ones.
 */
#include "cups/cups_job_sink.h"

#include <unistd.h>

#include "base/translation.h"

namespace quillet {

namespace {

// The defaults stand for a queue that takes jobs, so an attribute missing from the server's answer
// does not block printing.
struct QueueState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    std::string message;
};

// False means the question itself failed: the destination carries no printer URI, or the server
// gave no successful answer. In that case out keeps what the caller put in it.
bool queryQueueState(http_t* http, const cups_dest_t& dest, QueueState& out) {
    const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (!uri) {
        return false;
    }
    // A plain pointer is enough here, because cupsDoRequest frees the request whether or not it
    // succeeds.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    // The count 3 must match the number of names in wanted.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wanted);
    IppPtr response(cupsDoRequest(http, request, "/"));
    // The IPP success codes run from 0 to IPP_STATUS_OK_CONFLICTING, which is 2, so anything above
    // that is a refusal or an error. The same test is used for the other requests here.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        return false;
    }
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        out.state = ippGetInteger(a, 0);
    }
    if (ipp_attribute_t* a =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
        out.accepting = ippGetBoolean(a, 0) != 0;
    }
    if (ipp_attribute_t* a =
            ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        const char* text = ippGetString(a, 0, nullptr);
        out.message = text ? text : "";
    }
    return true;
}

std::string withReason(std::string what, const std::string& reason) {
    return reason.empty() ? what : what + ": " + reason;
}

}  // namespace

CupsJobSink::CupsJobSink(CupsJobRequest request, std::shared_ptr<PasswordPrompt> prompt)
    : request_(std::move(request)), prompt_(std::move(prompt)) {}

// Only a job still being sent needs ending here: fail() and cancel() have already dealt with
// theirs, and a finished one belongs to the server.
CupsJobSink::~CupsJobSink() {
    if (state_ == State::Sending) {
        cancel();
    }
}

bool CupsJobSink::write(const unsigned char* data, std::size_t size) {
    PasswordScope scope(prompt_.get());
    // Even a first write of zero bytes opens the connection and creates the job. After a failed
    // open() the state is Failed, so later writes stop at the next check and do not connect again.
    if (state_ == State::Idle && !open()) {
        // The server's own word for a refused login is a bare "Unauthorized".
        if (std::string login = scope.loginFailure(); !login.empty())
            error_ = formatted(_("%1 for the queue %2"), {login, request_.queueName});
        return false;
    }
    if (state_ != State::Sending) {
        return false;
    }
    // libcups buffers the data and drops a buffer it could not send without saying so; the
    // connection's error is the only sign that the server stopped taking it.
    if (size > 0 && (cupsWriteRequestData(http_.get(), reinterpret_cast<const char*>(data), size) !=
                         HTTP_STATUS_CONTINUE ||
                     httpError(http_.get()) != 0)) {
        fail(withReason(_("the connection to the print server was lost"),
                        connectionError(http_.get())));
        return false;
    }
    return true;
}

Expected<SpoolReceipt> CupsJobSink::finish() {
    PasswordScope scope(prompt_.get());
    // With no write there is no job, so fail() has nothing to cancel and just records the reason.
    if (state_ == State::Idle) {
        fail(_("nothing was printed"));
    }
    if (state_ == State::Sending) {
        const ipp_status_t status = cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
        if (status > IPP_STATUS_OK_CONFLICTING) {
            fail(withReason(_("the print server did not accept the job"),
                            connectionError(http_.get())));
        } else {
            state_ = State::Finished;
        }
    }
    if (state_ != State::Finished)
        return Failure{error_};
    // The state stays Finished, so another call returns the same job number without asking the
    // server again.
    return SpoolReceipt{jobId_, {}, {}};
}

// Before the first write this contacts no server, since there is no job number. After a failure it
// keeps the earlier reason.
void CupsJobSink::cancel() {
    if (state_ == State::Finished || state_ == State::Cancelled) {
        return;
    }
    PasswordScope scope(prompt_.get());
    // Dropping the connection ends the half-sent document; the job itself goes next.
    http_.reset();
    cancelCreatedJob();
    state_ = State::Cancelled;
    if (error_.empty()) {
        error_ = _("the job was cancelled");
    }
}

bool CupsJobSink::open() {
    Expected<HttpPtr> connected = connectToServer();
    if (!connected) {
        fail(connected.error());
        return false;
    }
    http_ = std::move(*connected);
    dest_ = findDestination(http_.get(), request_.queueName);
    if (!dest_) {
        // A broken connection also yields no destination, so it is told apart first; otherwise the
        // user would hear that an existing queue is missing.
        fail(connectionFailed(http_.get())
                 ? connectionError(http_.get())
                 : withReason(formatted(_("the queue %1 is not on the print server"),
                                        {request_.queueName}),
                              connectionError(http_.get())));
        return false;
    }
    // The order matters: a queue that is stopped or rejecting is found before any job exists, so
    // nothing has to be cancelled.
    return checkQueueAcceptsJobs() && createJob();
}

// A stopped queue would take the job and hold it; the user must hear about it now.
bool CupsJobSink::checkQueueAcceptsJobs() {
    QueueState queue;
    if (!queryQueueState(http_.get(), *dest_, queue)) {
        fail(withReason(formatted(_("cannot ask the print server about %1"), {request_.queueName}),
                        connectionError(http_.get())));
        return false;
    }
    if (queue.state == IPP_PSTATE_STOPPED) {
        fail(withReason(formatted(_("the queue %1 is stopped"), {request_.queueName}),
                        queue.message));
        return false;
    }
    if (!queue.accepting) {
        fail(withReason(formatted(_("the queue %1 is not accepting jobs"), {request_.queueName}),
                        queue.message));
        return false;
    }
    return true;
}

bool CupsJobSink::createJob() {
    info_.reset(cupsCopyDestInfo(http_.get(), dest_.get()));
    if (!info_) {
        fail(withReason(formatted(_("cannot read the capabilities of %1"), {request_.queueName}),
                        connectionError(http_.get())));
        return false;
    }
    CupsOptions options;
    for (const auto& [name, value] : request_.options)
        options.add(name, value);
    const ipp_status_t status =
        cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &jobId_, request_.title.c_str(),
                          options.count(), options.data());
    if (status > IPP_STATUS_OK_CONFLICTING || jobId_ <= 0) {
        // Zero tells fail() that there is no job to cancel.
        jobId_ = 0;
        fail(withReason(_("the print server refused the job"), connectionError(http_.get())));
        return false;
    }
    // The final 1 marks this as the job's last document, so the server need not wait for more. The
    // options went with the job itself, hence none here.
    if (cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), jobId_, request_.title.c_str(),
                              CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        fail(withReason(_("the print server refused the document"), connectionError(http_.get())));
        return false;
    }
    // Set last, so that write() sends data only into an open document. Until then a failure is
    // recognised by the job number alone.
    state_ = State::Sending;
    return true;
}

// The first reason wins, as later errors are usually consequences of it. Callers build the reason
// from http_ before the call, because the connection may be dropped below.
void CupsJobSink::fail(std::string reason) {
    if (error_.empty()) {
        error_ = std::move(reason);
    }
    // Read before the state changes. The job number covers a document refused right after the job
    // was created, when the state is still Idle.
    const bool jobOpen = state_ == State::Sending || jobId_ > 0;
    state_ = State::Failed;
    if (jobOpen) {
        // Dropped first, so that the half-sent document ends; the cancel then runs on a fresh
        // connection.
        http_.reset();
        cancelCreatedJob();
    }
}

// A server that does not answer keeps the job it created, empty, until someone cancels it:
// the cancel is tried once more, and if it still finds no answer the user is told which job
// is left and how to remove it.
void CupsJobSink::cancelCreatedJob() {
    // dest_ outlives the connection it was found on and still names the queue for the new one.
    if (jobId_ <= 0 || !dest_) {
        return;
    }
    bool cancelled = false;
    for (int attempt = 0; attempt < 2 && !cancelled; ++attempt) {
        if (attempt > 0)
            ::usleep(500 * 1000);
        if (Expected<HttpPtr> http = connectToServer()) {
            const ipp_status_t status = cupsCancelDestJob(http->get(), dest_.get(), jobId_);
            // A job that has already ended cannot be cancelled, and need not be.
            cancelled = status <= IPP_STATUS_OK_CONFLICTING ||
                        status == IPP_STATUS_ERROR_NOT_POSSIBLE ||
                        status == IPP_STATUS_ERROR_NOT_FOUND;
        }
    }
    if (!cancelled) {
        // Job names carry no instance: queue "office/draft" with job 42 gives "office-42". Without
        // a slash, find returns npos and the whole name is kept.
        const std::string queue = request_.queueName.substr(0, request_.queueName.find('/'));
        const std::string job = queue + "-" + std::to_string(jobId_);
        error_ += (error_.empty() ? "" : "; ") +
                  formatted(_("the unfinished job %1 could not be cancelled and may still be on "
                              "the server (cancel %1)"),
                            {job});
    }
    // Cleared even when the cancel failed, so no later call tries again; jobId() then reports 0.
    jobId_ = 0;
}

}  // namespace quillet
