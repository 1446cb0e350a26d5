#include "render/style_worker.h"

#include <algorithm>
#include <utility>

#include "render/line_styler.h"
#include "render/terminal_escapes.h"

namespace quillet {

bool readStyledLine(LineReader& file, StyledLine& line, std::vector<std::uint64_t>* pieceEnds) {
    line.pieces.clear();
    line.text.clear();
    if (pieceEnds != nullptr)
        pieceEnds->clear();
    std::string piece;
    while (line.text.size() < kLongestStyledLine && file.readLine(piece)) {
        const bool ends = piece.ends_with('\n');
        line.text.append(piece, 0, piece.size() - (ends ? 1 : 0));
        line.pieces.push_back(std::move(piece));
        if (pieceEnds != nullptr)
            pieceEnds->push_back(file.consumed());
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

void packCutLine(const StyledLine& line, std::span<const std::uint64_t> pieceEnds,
                 std::uint64_t fileStart, PackedLines& lines) {
    const bool cut = !line.pieces.empty() && line.pieces.back().ends_with('\n') &&
                     pieceEnds.size() == line.pieces.size() &&
                     pieceEnds.back() - fileStart <= LineReader::kLongestSkipped;
    if (cut) {
        std::size_t handed = 0;  // bytes of the line's text
        std::uint64_t pieceStart = fileStart;
        const std::size_t visibleStart = lines.visible.size();
        for (std::size_t i = 0; i < line.pieces.size(); ++i) {
            const std::string& piece = line.pieces[i];
            const bool ends = piece.ends_with('\n');
            const std::string_view text(piece.data(), piece.size() - (ends ? 1 : 0));
            // The reader drops a carriage return before the newline: the file held it.
            const bool droppedReturn = pieceEnds[i] - pieceStart == piece.size() + 1;
            lines.raw.append(text);
            if (droppedReturn)
                lines.raw.push_back('\r');
            if (ends)
                lines.raw.push_back('\n');
            const std::size_t styled = std::min(text.size(), line.styles.size() - handed);
            appendWithoutEscapes(text, std::span(line.styles).subspan(handed, styled),
                                 lines.visible, lines.visibleStyles);
            handed += styled;
            if (ends) {
                lines.visible.push_back('\n');
                lines.visibleStyles.push_back(0);
            }
            lines.pieceEnds.push_back(lines.visible.size() - visibleStart);
            pieceStart = pieceEnds[i];
        }
    }
    lines.handedEnds.push_back(lines.raw.size());
    lines.pieceCounts.push_back(lines.pieceEnds.size());
    lines.visibleEnds.push_back(lines.visible.size());
}

namespace {

// What a batch holds against the stock: its text, and the same lines cut when they are.
std::size_t heldBytes(const PackedLines& batch) {
    return batch.text.size() + batch.raw.size() + batch.visible.size();
}

}  // namespace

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
    line.raw = {};
    line.visible = {};
    line.pieceEnds = {};
    if (taken_ < taking_.handedEnds.size()) {
        const std::size_t rawStart = taken_ == 0 ? 0 : taking_.handedEnds[taken_ - 1];
        const std::size_t firstPiece = taken_ == 0 ? 0 : taking_.pieceCounts[taken_ - 1];
        const std::size_t visibleStart = taken_ == 0 ? 0 : taking_.visibleEnds[taken_ - 1];
        line.raw =
            std::string_view(taking_.raw).substr(rawStart, taking_.handedEnds[taken_] - rawStart);
        line.visible = std::string_view(taking_.visible)
                           .substr(visibleStart, taking_.visibleEnds[taken_] - visibleStart);
        line.visibleStyles = taking_.visibleStyles.data() + visibleStart;
        line.pieceEnds = std::span<const std::size_t>(taking_.pieceEnds)
                             .subspan(firstPiece, taking_.pieceCounts[taken_] - firstPiece);
    }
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
    stockBytes_ -= heldBytes(taking_);
    // The worker is woken once the stock is down to half, not for every batch taken: each
    // wake costs the job a system call.
    const bool wake = workerWaits_ && stockBytes_ <= kStockBytes / 2;
    lock.unlock();
    if (wake)
        changed_.notify_all();
    taken_ = 0;
    return true;
}

// Reads and styles batches until the file ends, waiting while the stock is full.
void AheadStyleWorker::run() {
    StyledLine line;
    // Terminal output is handed over cut: the job's own cutting would read every escape
    // sequence twice more.
    const bool cuts = reader_.readsEscapes();
    std::vector<std::uint64_t> pieceEnds;
    while (true) {
        PackedLines batch;
        while (batch.ends.size() < kBatchLines && batch.text.size() < kBatchBytes) {
            const std::uint64_t fileStart = reader_.consumed();
            if (!readStyledLine(reader_, line, cuts ? &pieceEnds : nullptr))
                break;
            styleWith(source_, line, &stop_);
            if (cuts)
                packCutLine(line, pieceEnds, fileStart, batch);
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
    if (stockBytes_ >= kStockBytes) {
        workerWaits_ = true;
        changed_.wait(lock, [this] { return stockBytes_ <= kStockBytes / 2 || stopping_; });
        workerWaits_ = false;
    }
    if (stopping_)
        return false;
    const bool ended = batch.ends.empty();
    if (ended) {
        finished_ = true;
    } else {
        stockBytes_ += heldBytes(batch);
        stock_.push_back(std::move(batch));
    }
    lock.unlock();
    changed_.notify_all();
    return !ended;
}

}  // namespace quillet
