#include "render/style_worker.h"

#include <utility>

#include "render/line_styler.h"

namespace quillet {

void styleWith(LineStyleSource& source, StyledLine& line) {
    try {
        source.styleLine(line.text, line.styles);
    } catch (...) {
        line.styles.clear();  // a source that gives up leaves the line plain
    }
    line.styles.resize(line.text.size(), 0);
}

StyleWorker::StyleWorker(LineStyleSource& source) : source_(source), thread_([this] { run(); }) {}

StyleWorker::~StyleWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StyleWorker::submit(std::vector<StyledLine> batch) {
    {
        std::lock_guard lock(mutex_);
        batch_ = std::move(batch);
        submitted_ = true;
        styled_ = false;
    }
    changed_.notify_all();
}

std::vector<StyledLine> StyleWorker::collect() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return styled_ || !submitted_; });
    styled_ = false;
    return std::move(batch_);
}

// Styles each submitted batch outside the lock: the styler does not touch a batch it has
// handed in until it collects it.
void StyleWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return submitted_ || stopping_; });
        if (stopping_)
            return;
        std::vector<StyledLine> batch = std::move(batch_);
        lock.unlock();
        for (StyledLine& line : batch)
            styleWith(source_, line);
        lock.lock();
        batch_ = std::move(batch);
        submitted_ = false;
        styled_ = true;
        changed_.notify_all();
    }
}

}  // namespace quillet
