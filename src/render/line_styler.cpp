#include "render/line_styler.h"

#include <algorithm>
#include <utility>

namespace quillet {

StyleTable::StyleTable(std::span<const TextStyle> initial) {
    const std::size_t count = std::clamp<std::size_t>(initial.size(), 1, kCapacity);
    std::copy_n(initial.begin(), std::min(initial.size(), count), entries_.begin());
    size_.store(count, std::memory_order_release);
}

std::optional<uint8_t> StyleTable::add(const TextStyle& style) {
    const std::size_t index = size_.load(std::memory_order_relaxed);
    if (index >= kCapacity)
        return std::nullopt;
    entries_[index] = style;
    size_.store(index + 1, std::memory_order_release);  // the entry is written before it counts
    return static_cast<uint8_t>(index);
}

LineStyler::LineStyler(LineStyleSource& source, std::vector<TextStyle> palette)
    : source_(source), ownTable_(std::make_unique<StyleTable>(palette)), table_(ownTable_.get()) {}

LineStyler::LineStyler(LineStyleSource& source, const StyleTable& table)
    : source_(source), table_(&table) {}

std::vector<TextStyle> LineStyler::palette() const {
    std::vector<TextStyle> styles;
    for (std::size_t i = 0; i < table_->size(); ++i)
        styles.push_back(table_->at(static_cast<uint8_t>(i)));
    return styles;
}

LineStyler::~LineStyler() = default;

void LineStyler::styleAheadFrom(LineReader ownReader, const CancelToken* jobStop) {
    ahead_.reset();  // a worker already running stops before the next starts on the source
    ahead_ = std::make_unique<AheadStyleWorker>(source_, std::move(ownReader), jobStop);
    aheadReady_ = false;
    aheadStarted_ = false;
    aheadTaken_ = false;
}

bool LineStyler::readPiece(LineReader& file, std::string& bytes, std::vector<uint8_t>& styles,
                           bool* withoutEscapes) {
    const bool handed = !handed_.pieceEnds.empty();
    if (piece_ >= (handed ? handed_.pieceEnds.size() : line_.pieces.size()) &&
        !readNextLine(file, withoutEscapes != nullptr))
        return false;
    if (withoutEscapes != nullptr)
        *withoutEscapes = !handed_.pieceEnds.empty();
    if (!handed_.pieceEnds.empty()) {
        const std::size_t start = piece_ == 0 ? 0 : handed_.pieceEnds[piece_ - 1];
        const std::size_t end = handed_.pieceEnds[piece_++];
        bytes.assign(handed_.visible, start, end - start);
        styles.assign(handed_.visibleStyles + start, handed_.visibleStyles + end);
        return true;
    }
    bytes = std::move(line_.pieces[piece_++]);
    const std::size_t textBytes = std::min(bytes.size(), line_.text.size() - handedOut_);
    styles.assign(line_.styles.begin() + static_cast<std::ptrdiff_t>(handedOut_),
                  line_.styles.begin() + static_cast<std::ptrdiff_t>(handedOut_ + textBytes));
    styles.resize(bytes.size(), 0);  // the line end is plain
    handedOut_ += textBytes;
    return true;
}

// Reads the next line's pieces and styles it (or takes the worker's styles); false at the end
// of the file.
bool LineStyler::readNextLine(LineReader& file, bool cutByWorker) {
    const std::uint64_t at = file.consumed();
    piece_ = 0;
    handedOut_ = 0;
    handed_.pieceEnds = {};
    if (ahead_ && cutByWorker && takeAheadLine(file, at))
        return true;
    if (!readStyledLine(file, line_))
        return false;
    if (ahead_)
        takeAheadStyles(at);
    else
        styleWith(source_, line_);
    return true;
}

// Takes the styles of the worker's line at the same place of the file: lines before it were
// for pages not drawn (a sheet drawn alone), and a line that begins inside the worker's (a
// piece carried to this sheet) takes the rest of its styles. A line whose text is not the
// worker's there (the file changed meanwhile) prints plain.
void LineStyler::takeAheadStyles(std::uint64_t at) {
    nextAheadLine();
    while (aheadReady_ && aheadLine_.fileEnd <= at)
        aheadReady_ = ahead_->next(aheadLine_);
    const std::size_t skip = aheadReady_ && aheadLine_.fileStart <= at
                                 ? static_cast<std::size_t>(at - aheadLine_.fileStart)
                                 : std::string_view::npos;
    if (skip <= aheadLine_.text.size() && aheadLine_.text.substr(skip) == line_.text) {
        line_.styles.assign(aheadLine_.styles + skip, aheadLine_.styles + aheadLine_.text.size());
        aheadTaken_ = true;
    } else {
        line_.styles.assign(line_.text.size(), 0);
    }
}

// Moves on from the worker's line taken last (its views stay valid until then); starts on the
// worker's first batch, which is waited for only when it is needed.
void LineStyler::nextAheadLine() {
    if (!aheadStarted_ || aheadTaken_) {
        aheadReady_ = ahead_->next(aheadLine_);
        aheadStarted_ = true;
        aheadTaken_ = false;
    }
}

// Takes the worker's line at at as it cut it, when it begins there and the file still holds
// its bytes: the file is then read past it without being cut again. False, having read
// nothing, otherwise.
bool LineStyler::takeAheadLine(LineReader& file, std::uint64_t at) {
    nextAheadLine();
    while (aheadReady_ && aheadLine_.fileEnd <= at)
        aheadReady_ = ahead_->next(aheadLine_);
    if (!aheadReady_ || aheadLine_.fileStart != at || aheadLine_.pieceEnds.empty() ||
        !file.skipIfSame(aheadLine_.raw))
        return false;
    handed_ = aheadLine_;
    aheadTaken_ = true;
    return true;
}

}  // namespace quillet
