// The preview's job thread: lays out the job of the latest settings once, and draws the sheet
// the window shows, at the window's resolution, as soon as that sheet is laid out. A sheet
// drawn before the count ends is drawn again when it ends (its page count was not final).
// Nothing here touches Qt: results go to a callback on the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/cancel_token.h"
#include "pdf/cairo_image_device.h"
#include "print/job_request.h"
#include "print/print_job.h"

namespace quillet {

struct PreviewReport {
    int generation = 0;  // of the settings laid out
    bool complete = false;
    int32_t pagesKnown = 0;
    int32_t sheetsKnown = 0;
    double splitMm = 0;  // where the pages of a two-page sheet meet, from the paper's left edge
    std::string error;   // why there is nothing to show
    bool binaryFile = false;  // not laid out: the file looks binary and was not let through
    // A drawn sheet, when this report brings one.
    std::optional<int32_t> sheet;
    PageImage picture;
    double pixelsPerMm = 0;
    bool final = false;  // drawn after the count: exactly as it prints
};

class PreviewWorker {
public:
    // report is called on the worker's thread.
    explicit PreviewWorker(std::function<void(PreviewReport)> report);
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // New settings: the layout under way stops and this one starts, beginning with the job
    // builder's checks of the file (on this worker's thread, never the window's); a refusal
    // is reported as the error. The page is the request's form.
    // A file that looks binary is laid out only with showBinary, as Print! asks first.
    void layOut(int generation, JobRequest request, bool showBinary = false);
    // The sheet to show (0-based) and its resolution.
    void show(int32_t sheet, double pixelsPerMm);

private:
    struct Request {
        int generation = 0;
        JobRequest job;
        bool showBinary = false;
    };
    struct View {
        int32_t sheet = 0;
        double pixelsPerMm = 1;
        bool operator==(const View&) const = default;
    };
    struct Drawn {
        int generation = -1;
        View view;
        bool final = false;
    };
    class Run;

    void loop();

    std::function<void(PreviewReport)> report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    View view_;
    int viewChanges_ = 0;
    bool quit_ = false;
    std::shared_ptr<CancelToken> token_;  // of the layout under way
    std::thread thread_;
};

}  // namespace quillet
