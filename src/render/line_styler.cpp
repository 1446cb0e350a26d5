#include "render/line_styler.h"

#include <algorithm>
#include <utility>

namespace quillet {

LineStyler::LineStyler(LineStyleSource& source, std::vector<TextStyle> palette, Styling styling)
    : source_(source), palette_(std::move(palette)) {
    if (styling == Styling::onWorker)
        worker_ = std::make_unique<StyleWorker>(source_);
}

LineStyler::~LineStyler() = default;

void LineStyler::styleAheadFrom(LineReader ownReader) {
    worker_.reset();
    ahead_ = std::make_unique<AheadStyleWorker>(source_, std::move(ownReader));
    aheadReady_ = false;
    aheadStarted_ = false;
}

bool LineStyler::readPiece(LineReader& file, std::string& bytes, std::vector<uint8_t>& styles) {
    while (line_ >= lines_.size())
        if (!refill(file))
            return false;
    StyledLine& line = lines_[line_];
    bytes = std::move(line.pieces[piece_]);
    const std::size_t textBytes = std::min(bytes.size(), line.text.size() - handedOut_);
    styles.assign(line.styles.begin() + static_cast<std::ptrdiff_t>(handedOut_),
                  line.styles.begin() + static_cast<std::ptrdiff_t>(handedOut_ + textBytes));
    styles.resize(bytes.size(), 0);  // the line end is plain
    handedOut_ += textBytes;
    if (++piece_ == line.pieces.size()) {
        ++line_;
        piece_ = 0;
        handedOut_ = 0;
    }
    return true;
}

// Makes lines_ the next styled lines; false at the end of the file.
bool LineStyler::refill(LineReader& file) {
    if (ahead_)
        return refillAhead(file);
    if (worker_)
        return refillOnWorker(file);
    readBatch(file, lines_, 1);
    line_ = 0;
    for (StyledLine& line : lines_)
        styleWith(source_, line);
    return !lines_.empty();
}

// Reads the next line from the job's file and takes its styles from the worker's line at the
// same place of the file: lines before it were for pages not drawn (a sheet drawn alone), and
// a line that begins inside the worker's (a piece carried to this sheet) takes the rest of its
// styles. A line whose text is not the worker's there (the file changed meanwhile) prints plain.
bool LineStyler::refillAhead(LineReader& file) {
    const std::uint64_t at = file.consumed();
    readBatch(file, lines_, 1);
    line_ = 0;
    if (lines_.empty())
        return false;
    StyledLine& line = lines_.front();
    if (!aheadStarted_) {  // waits for the worker's first batch only when it is needed
        aheadReady_ = ahead_->next(aheadLine_);
        aheadStarted_ = true;
    }
    while (aheadReady_ && aheadLine_.fileEnd <= at)
        aheadReady_ = ahead_->next(aheadLine_);
    const std::size_t skip = aheadReady_ && aheadLine_.fileStart <= at
                                 ? static_cast<std::size_t>(at - aheadLine_.fileStart)
                                 : std::string_view::npos;
    if (skip <= aheadLine_.text.size() && aheadLine_.text.substr(skip) == line.text) {
        line.styles.assign(aheadLine_.styles + skip, aheadLine_.styles + aheadLine_.text.size());
        aheadReady_ = ahead_->next(aheadLine_);
    } else {
        line.styles.assign(line.text.size(), 0);
    }
    return true;
}

// Takes the batch the worker styled and hands it the one after.
bool LineStyler::refillOnWorker(LineReader& file) {
    if (!handedIn_) {  // the first batch
        readBatch(file, spare_, kBatchLines);
        if (spare_.empty())
            return false;
        worker_->submit(std::move(spare_));
        handedIn_ = true;
    }
    spare_ = std::move(lines_);
    lines_ = worker_->collect();
    handedIn_ = false;
    line_ = 0;
    if (lines_.empty())
        return false;
    readBatch(file, spare_, kBatchLines);
    if (!spare_.empty()) {
        worker_->submit(std::move(spare_));
        handedIn_ = true;
    }
    return true;
}

// Reads up to lines whole lines (fewer once they hold kBatchBytes) into batch, reusing its
// lines' buffers.
void LineStyler::readBatch(LineReader& file, std::vector<StyledLine>& batch, std::size_t lines) {
    std::size_t count = 0, bytes = 0;
    while (count < lines && bytes < kBatchBytes) {
        if (batch.size() <= count)
            batch.emplace_back();
        if (!readStyledLine(file, batch[count]))
            break;
        bytes += batch[count].text.size();
        ++count;
    }
    batch.resize(count);
}

}  // namespace quillet
