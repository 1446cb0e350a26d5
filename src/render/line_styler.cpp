#include "render/line_styler.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

// Reads the pieces of the next line (at most kLongestStyledLine bytes of it) into line; false
// at the end of the file.
bool readLineInto(LineReader& file, StyledLine& line) {
    line.pieces.clear();
    line.text.clear();
    std::string piece;
    while (line.text.size() < LineStyler::kLongestStyledLine && file.readLine(piece)) {
        const bool ends = piece.ends_with('\n');
        line.text.append(piece, 0, piece.size() - (ends ? 1 : 0));
        line.pieces.push_back(std::move(piece));
        if (ends)
            break;
    }
    return !line.pieces.empty();
}

}  // namespace

LineStyler::LineStyler(LineStyleSource& source, std::vector<TextStyle> palette, Styling styling)
    : source_(source), palette_(std::move(palette)) {
    if (styling == Styling::onWorker)
        worker_ = std::make_unique<StyleWorker>(source_);
}

LineStyler::~LineStyler() = default;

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
    if (worker_)
        return refillOnWorker(file);
    readBatch(file, lines_, 1);
    line_ = 0;
    for (StyledLine& line : lines_)
        styleWith(source_, line);
    return !lines_.empty();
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
        if (!readLineInto(file, batch[count]))
            break;
        bytes += batch[count].text.size();
        ++count;
    }
    batch.resize(count);
}

}  // namespace quillet
