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

void styleWith(LineStyleSource& source, StyledLine& line, const CancelToken* stop) {
    try {
        source.styleLine(line.text, line.styles, stop);
    } catch (...) {
        line.styles.clear();  // a source that gives up leaves the line plain
    }
    line.styles.resize(line.text.size(), 0);
}

AheadStyleWorker::AheadStyleWorker(LineStyleSource& source, LineReader reader,
                                   const CancelToken* jobStop)
    : source_(source), reader_(std::move(reader)), stop_(jobStop), thread_([this] { run(); }) {}

AheadStyleWorker::~AheadStyleWorker() {
    stop_.cancel();  // a long line being styled ends now rather than holding up the join
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool AheadStyleWorker::next(AheadLine& line) {
    if (taken_ >= taking_.ends.size() && !takeBatch())
        return false;
    const std::size_t start = taken_ == 0 ? 0 : taking_.ends[taken_ - 1];
    const std::size_t end = taking_.ends[taken_];
    line.text = std::string_view(taking_.text).substr(start, end - start);
    line.styles = taking_.styles.data() + start;
    line.fileStart = taking_.fileStarts[taken_];
    line.fileEnd = taking_.fileEnds[taken_];
    ++taken_;
    return true;
}

// Waits for the next styled batch; false when the file has ended.
bool AheadStyleWorker::takeBatch() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !stock_.empty() || finished_; });
    if (stock_.empty())
        return false;
    taking_ = std::move(stock_.front());
    stock_.pop_front();
    stockBytes_ -= taking_.text.size();
    lock.unlock();
    changed_.notify_all();
    taken_ = 0;
    return true;
}

// Reads and styles batches until the file ends, waiting while the stock is full.
void AheadStyleWorker::run() {
    StyledLine line;
    while (true) {
        PackedLines batch;
        while (batch.ends.size() < kBatchLines && batch.text.size() < kBatchBytes) {
            const std::uint64_t fileStart = reader_.consumed();
            if (!readStyledLine(reader_, line))
                break;
            styleWith(source_, line, &stop_);
            batch.text += line.text;
            batch.styles.insert(batch.styles.end(), line.styles.begin(), line.styles.end());
            batch.ends.push_back(batch.text.size());
            batch.fileStarts.push_back(fileStart);
            batch.fileEnds.push_back(reader_.consumed());
        }
        if (!stockUp(batch))
            return;
    }
}

// Adds a batch to the stock (an empty one: the file has ended); false when the worker is done.
bool AheadStyleWorker::stockUp(PackedLines& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stockBytes_ < kStockBytes || stopping_; });
    if (stopping_)
        return false;
    const bool ended = batch.ends.empty();
    if (ended) {
        finished_ = true;
    } else {
        stockBytes_ += batch.text.size();
        stock_.push_back(std::move(batch));
    }
    lock.unlock();
    changed_.notify_all();
    return !ended;
}

}  // namespace quillet
