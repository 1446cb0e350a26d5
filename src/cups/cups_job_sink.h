// A document streamed to a CUPS queue as one job while it is drawn.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cups/cups_handles.h"
#include "cups/cups_password.h"
#include "device/byte_sink.h"

namespace quillet {

struct CupsJobRequest {
    std::string queueName;  // "name" or "name/instance"
    std::string title;      // the job's name
    std::vector<std::pair<std::string, std::string>> options;
};

// The job is created at the first write, after checking that the queue is running and
// accepting jobs. Any failure (server unreachable, queue stopped or rejecting,
// authentication refused, connection lost) makes write() and finish() fail with the
// server's reason; a job already created is then cancelled, as is one never finished.
class CupsJobSink : public ByteSink {
public:
    CupsJobSink(CupsJobRequest request, std::shared_ptr<PasswordPrompt> prompt);
    ~CupsJobSink() override;
    CupsJobSink(const CupsJobSink&) = delete;
    CupsJobSink& operator=(const CupsJobSink&) = delete;

    bool write(const unsigned char* data, std::size_t size) override;
    Expected<SpoolReceipt> finish() override;
    void cancel() override;
    std::string error() const override { return error_; }

    int jobId() const { return jobId_; }

private:
    enum class State { Idle, Sending, Finished, Failed, Cancelled };

    bool open();
    bool checkQueueAcceptsJobs();
    bool createJob();
    void fail(std::string reason);
    void cancelCreatedJob();

    CupsJobRequest request_;
    std::shared_ptr<PasswordPrompt> prompt_;
    State state_ = State::Idle;
    HttpPtr http_;
    DestPtr dest_;
    DestInfoPtr info_;
    int jobId_ = 0;
    std::string error_;
};

}  // namespace quillet
