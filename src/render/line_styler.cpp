#include "render/line_styler.h"

#include <algorithm>

namespace quillet {

// Reads the pieces of the next line (at most kLongestStyledLine bytes of it) and styles them.
void LineStyler::readLine(LineReader& file) {
    line_.clear();
    handedOut_ = 0;
    std::string piece;
    while (line_.size() < kLongestStyledLine && file.readLine(piece)) {
        const bool ends = piece.ends_with('\n');
        line_.append(piece, 0, piece.size() - (ends ? 1 : 0));
        pieces_.push_back(std::move(piece));
        if (ends)
            break;
    }
    if (pieces_.empty())
        return;
    source_.styleLine(line_, lineStyles_);
    lineStyles_.resize(line_.size(), 0);
}

bool LineStyler::readPiece(LineReader& file, std::string& bytes, std::vector<uint8_t>& styles) {
    if (pieces_.empty())
        readLine(file);
    if (pieces_.empty())
        return false;
    bytes = std::move(pieces_.front());
    pieces_.pop_front();
    const std::size_t textBytes = std::min(bytes.size(), line_.size() - handedOut_);
    styles.assign(lineStyles_.begin() + static_cast<std::ptrdiff_t>(handedOut_),
                  lineStyles_.begin() + static_cast<std::ptrdiff_t>(handedOut_ + textBytes));
    styles.resize(bytes.size(), 0);  // the line end is plain
    handedOut_ += textBytes;
    return true;
}

}  // namespace quillet
