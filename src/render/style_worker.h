// Styles lines on a thread of its own, so that a job's highlighting runs beside its layout and
// drawing: an AheadStyleWorker reads the file itself with a reader of its own, from the start,
// and keeps a bounded stock of styled lines ready, so it works while the job still counts.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/cancel_token.h"
#include "render/line_reader.h"

namespace quillet {

class LineStyleSource;

// One source line: the pieces the reader cut it in, their text without the line end, and one
// palette index per byte of that text.
struct StyledLine {
    std::vector<std::string> pieces;
    std::string text;
    std::vector<uint8_t> styles;
};

// The longest part of a line styled at once; a longer line is styled in parts of this size.
inline constexpr std::size_t kLongestStyledLine = 256 * 1024;

// Reads the pieces of the next line (at most kLongestStyledLine bytes of it) into line; false
// at the end of the file. With pieceEnds, where each piece ends in the file (consumed()).
bool readStyledLine(LineReader& file, StyledLine& line,
                    std::vector<std::uint64_t>* pieceEnds = nullptr);

// Styles a line with source (the styles cover its text; a source that fails leaves it plain).
void styleWith(LineStyleSource& source, StyledLine& line, const CancelToken* stop = nullptr);

// Lines styled ahead, packed: their texts one after another, one style per byte of them,
// where each line's text ends, and where each line begins and ends in the file (the reader's
// consumed() before and after it).
// Of terminal output, a line that ends with its newline is also handed over cut: its bytes
// as in the file (raw), and its pieces as they print, without their escape sequences
// (visible, one style per byte, the newline plain), so that the job need neither read nor
// cut it again. handedEnds, visibleEnds and pieceCounts say where each line's raw bytes,
// visible bytes and pieces end (the same as the line before: it is not handed over);
// pieceEnds where each piece ends, from its line's start in visible.
struct PackedLines {
    std::string text;
    std::vector<uint8_t> styles;
    std::vector<std::size_t> ends;
    std::vector<std::uint64_t> fileStarts;
    std::vector<std::uint64_t> fileEnds;
    std::string raw;
    std::vector<std::size_t> handedEnds;
    std::string visible;
    std::vector<uint8_t> visibleStyles;
    std::vector<std::size_t> visibleEnds;
    std::vector<std::size_t> pieceEnds;
    std::vector<std::size_t> pieceCounts;
};

// One line of the worker's stock. raw is empty when the line is not handed over cut; then
// pieceEnds is too.
struct AheadLine {
    std::string_view text;
    const uint8_t* styles = nullptr;
    std::uint64_t fileStart = 0;
    std::uint64_t fileEnd = 0;
    std::string_view raw;
    std::string_view visible;                // the pieces that print, one after another
    const uint8_t* visibleStyles = nullptr;  // one per byte of visible
    std::span<const std::size_t> pieceEnds;  // where each piece ends, from visible's start
};

// Appends line (read with pieceEnds, from fileStart) to lines as handed over cut, when it is
// terminal output that ends with its newline and is at most LineReader::kLongestSkipped in
// the file; otherwise marks it as not handed over.
void packCutLine(const StyledLine& line, std::span<const std::uint64_t> pieceEnds,
                 std::uint64_t fileStart, PackedLines& lines);

class AheadStyleWorker {
public:
    // Styled text kept ready at most (bytes, with the lines handed over cut; as many again
    // for their styles).
    static constexpr std::size_t kStockBytes = 4 * 1024 * 1024;
    // A batch handed over at once: this many lines, or fewer that hold this many bytes.
    static constexpr std::size_t kBatchLines = 256;
    static constexpr std::size_t kBatchBytes = 256 * 1024;

    // jobStop (may be null): once cancelled, the lines still styled are left plain, so the
    // worker keeps up with a job that is ending instead of holding it up.
    AheadStyleWorker(LineStyleSource& source, LineReader reader,
                     const CancelToken* jobStop = nullptr);
    ~AheadStyleWorker();  // stops styling at once; the line being styled is left plain
    AheadStyleWorker(const AheadStyleWorker&) = delete;
    AheadStyleWorker& operator=(const AheadStyleWorker&) = delete;

    // The next line of the file, styled (valid until the next call); false at its end.
    bool next(AheadLine& line);

private:
    void run();
    bool stockUp(PackedLines& batch);
    bool takeBatch();

    LineStyleSource& source_;
    LineReader reader_;  // the worker's alone
    CancelToken stop_;   // cancelled by the destructor, and with the job's token
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PackedLines> stock_;  // styled batches, in file order
    std::size_t stockBytes_ = 0;
    bool finished_ = false;  // the file is read to its end
    bool stopping_ = false;
    bool workerWaits_ = false;  // for the stock to go down to half
    PackedLines taking_;        // the batch next() hands out from
    std::size_t taken_ = 0;
    std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace quillet
