/*
 * Runs a background thread that lays out the latest job and hands progress, pictures and errors to
 * a callback. layOut() and show() leave a request or a view under the mutex and wake the thread;
 * loop() passes the newest request to a Run, which counts the pages and then serves views. A new
 * request or the destructor stops that Run through its token while it counts, and through pending_
 * or quit_ afterwards. The mutex is not held during layout, drawing or reports.
 */
#include "app/preview_worker.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "base/translation.h"
#include "fonts/font_library.h"
#include "print/sheet_book.h"

namespace quillet {
namespace {

// Counting progress goes to the window at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

// One layout and the drawings made from it, all on the worker's thread.
class PreviewWorker::Run {
public:
    // Two devices share the fonts, because drawing_ changes its resolution with the view while the
    // layout still measures with measure_. measure_ is declared first, so it copies the pointer
    // before drawing_ moves it away.
    Run(PreviewWorker& worker, const Request& request, std::shared_ptr<FontLibrary> fonts)
        : worker_(worker),
          request_(request),
          measure_(request.job.form, fonts),
          drawing_(request.job.form, std::move(fonts)) {}

    void operator()(const CancelToken& token) {
        // The margins question is Print!'s alone: the preview shows what the job would print.
        Expected<JobPlan> plan = buildJob(request_.job);
        if (!plan) {
            PreviewReport report = status();
            report.error = plan.error();
            worker_.report_(std::move(report));
            return;
        }
        // Hundreds of pages of symbols are not drawn before the user has said so.
        if (plan->asks(JobQuestion::binaryFile) && !request_.showBinary) {
            PreviewReport report = status();
            report.binaryFile = true;
            report.error =
                formatted(_("%1 looks like a binary file, not text."),
                          {std::filesystem::path(request_.job.path).filename().string()});
            worker_.report_(std::move(report));
            return;
        }
        Expected<std::unique_ptr<SheetBook>> opened = SheetBook::open(plan->snapshot);
        if (!opened) {
            PreviewReport report = status();
            report.error = opened.error();
            worker_.report_(std::move(report));
            return;
        }
        book_ = std::move(opened).value();
        auto lastProgress = std::chrono::steady_clock::now();
        // The callback runs inside the layout, so a wanted sheet is drawn before the count ends.
        // If it is called at 40, 90 and 130 ms, only the third call reports progress, but a
        // completed count is reported whatever the time.
        const JobResult laidOut = book_->layOut(measure_, &token, [&] {
            drawIfWanted();
            const auto now = std::chrono::steady_clock::now();
            if (now - lastProgress >= kProgressInterval || book_->complete()) {
                lastProgress = now;
                worker_.report_(status());
            }
        });
        // Nothing is reported: a new request is waiting for loop(), or the worker is closing.
        if (laidOut.cancelled())
            return;
        if (laidOut.failed()) {
            PreviewReport report = status();
            report.error = laidOut.error();
            worker_.report_(std::move(report));
            return;
        }
        serveViews();
    }

private:
    PreviewReport status() const {
        PreviewReport report;
        report.generation = request_.generation;
        if (!book_)
            return report;
        report.complete = book_->complete();
        report.pagesKnown = book_->pagesKnown();
        report.sheetsKnown = book_->sheetsKnown();
        // middle() is in hundredths of a millimetre from the left clip edge: a clip of 5 mm and a
        // middle of 14350 put the split at 148.5 mm.
        if (!book_->onePagePerSheet())
            report.splitMm = request_.job.form.xLeftClip + book_->middle() / 100.0;
        return report;
    }

    View currentView() {
        const std::lock_guard lock(worker_.mutex_);
        return worker_.view_;
    }

    // Draws the sheet the window shows when it is laid out and not drawn as it is now.
    void drawIfWanted() {
        const View view = currentView();
        if (view.sheet < 0 || view.sheet >= book_->sheetsKnown())
            return;
        const bool final = book_->complete();
        if (drawn_ && drawn_->view == view && (drawn_->final || !final))
            return;
        // Noted before drawing, so a sheet that fails is reported once and not tried again at each
        // step of the layout.
        drawn_ = Drawn{request_.generation, view, final};
        drawing_.setResolution(view.pixelsPerMm);
        const SystemClock clock;
        const JobResult drawnSheet = book_->drawSheet(view.sheet, drawing_, clock);
        PreviewReport report = status();
        if (drawnSheet.ok() && !drawing_.pages().empty()) {
            report.sheet = view.sheet;
            report.picture = std::move(drawing_.takePages().front());
            report.pixelsPerMm = view.pixelsPerMm;
            report.final = final;
        } else {
            report.error = drawnSheet.error();
        }
        worker_.report_(std::move(report));
    }

    // After the count: draws what the window asks for until new settings come or it closes.
    void serveViews() {
        std::unique_lock lock(worker_.mutex_);
        // viewChanges_ starts at 0, so -1 lets the first pass through without waiting, and a sheet
        // drawn during the count is redrawn as final.
        int seen = -1;
        while (true) {
            worker_.wake_.wait(lock, [&] {
                return worker_.quit_ || worker_.pending_ || seen != worker_.viewChanges_;
            });
            if (worker_.quit_ || worker_.pending_)
                return;
            seen = worker_.viewChanges_;
            // drawIfWanted() locks the mutex itself. A show() during the drawing moves
            // viewChanges_ past seen, so the next wait returns at once.
            lock.unlock();
            drawIfWanted();
            lock.lock();
        }
    }

    PreviewWorker& worker_;
    const Request& request_;
    CairoImageDevice measure_;
    CairoImageDevice drawing_;
    std::unique_ptr<SheetBook> book_;
    std::optional<Drawn> drawn_;
};

// thread_ is the last member declared, so the others exist before loop() uses them.
PreviewWorker::PreviewWorker(std::function<void(PreviewReport)> report)
    : report_(std::move(report)), thread_([this] { loop(); }) {}

PreviewWorker::~PreviewWorker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        if (token_)
            token_->cancel();
    }
    wake_.notify_all();
    // Reports may still come until this returns, so what the callback uses must live that long.
    thread_.join();
}

void PreviewWorker::layOut(int generation, JobRequest request, bool showBinary) {
    {
        const std::lock_guard lock(mutex_);
        // Replaces a request the thread has not taken yet: if three come before it wakes, only the
        // third is laid out.
        pending_ = Request{generation, std::move(request), showBinary};
        if (token_)
            token_->cancel();
    }
    wake_.notify_all();
}

void PreviewWorker::show(int32_t sheet, double pixelsPerMm) {
    {
        const std::lock_guard lock(mutex_);
        view_ = View{sheet, pixelsPerMm};
        ++viewChanges_;
    }
    wake_.notify_all();
}

void PreviewWorker::loop() {
    // One font library for every layout: faces found once stay found.
    std::shared_ptr<FontLibrary> fonts;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            return;
        const Request request = std::move(*pending_);
        pending_.reset();
        // A token already cancelled must not reach the next layout, so each run has its own. It is
        // stored under the lock that takes the request, so a later layOut() cancels this run.
        auto token = std::make_shared<CancelToken>();
        token_ = token;
        lock.unlock();
        if (!fonts)
            fonts = std::make_shared<FontLibrary>();
        Run run(*this, request, fonts);
        run(*token);
        lock.lock();
    }
}

}  // namespace quillet
