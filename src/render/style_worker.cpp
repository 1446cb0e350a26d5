#include "render/style_worker.h"

#include <utility>

#include "render/line_styler.h"

namespace quillet {

bool readStyledLine(LineReader& file, StyledLine& line) {
    line.pieces.clear();
    line.text.clear();
    std::string piece;
    while (line.text.size() < kLongestStyledLine && file.readLine(piece)) {
        const bool ends = piece.ends_with('\n');
        line.text.append(piece, 0, piece.size() - (ends ? 1 : 0));
        line.pieces.push_back(std::move(piece));
        if (ends)
            break;
    }
    return !line.pieces.empty();
}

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

AheadStyleWorker::AheadStyleWorker(LineStyleSource& source, LineReader reader)
    : source_(source), reader_(std::move(reader)), thread_([this] { run(); }) {}

AheadStyleWorker::~AheadStyleWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

StyledLine* AheadStyleWorker::next() {
    if (taken_ < taking_.size())
        return &taking_[taken_++];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !stock_.empty() || finished_; });
    if (stock_.empty())
        return nullptr;
    taking_ = std::move(stock_.front());
    stock_.pop_front();
    for (const StyledLine& line : taking_)
        stockBytes_ -= line.text.size();
    lock.unlock();
    changed_.notify_all();
    taken_ = 0;
    return &taking_[taken_++];
}

// Reads and styles batches until the file ends, waiting while the stock is full.
void AheadStyleWorker::run() {
    while (true) {
        std::vector<StyledLine> batch;
        std::size_t bytes = 0;
        StyledLine line;
        while (batch.size() < 256 && bytes < 256 * 1024 && readStyledLine(reader_, line)) {
            styleWith(source_, line);
            line.pieces.clear();  // the job reads its own
            bytes += line.text.size();
            batch.push_back(std::move(line));
            line = StyledLine{};
        }
        if (!stockUp(batch, bytes))
            return;
    }
}

// Adds a batch to the stock (an empty one: the file has ended); false when the worker is done.
bool AheadStyleWorker::stockUp(std::vector<StyledLine>& batch, std::size_t bytes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stockBytes_ < kStockBytes || stopping_; });
    if (stopping_)
        return false;
    const bool ended = batch.empty();
    if (ended)
        finished_ = true;
    else
        stock_.push_back(std::move(batch));
    stockBytes_ += bytes;
    lock.unlock();
    changed_.notify_all();
    return !ended;
}

}  // namespace quillet
