// Styles for the characters of a listing: whole source lines are styled at once (a string or
// comment must be seen whole to be recognised), then handed out in the reader's pieces.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cancel_token.h"
#include "render/line_reader.h"
#include "render/style_worker.h"

namespace quillet {

inline constexpr uint32_t kNoBackground = 0xFFFFFFFF;

// How one class of text is drawn.
struct TextStyle {
    uint32_t colour = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    uint32_t background = kNoBackground;  // 0xRRGGBB behind the text, or the paper
    bool underline = false;
    bool strikeout = false;
    bool operator==(const TextStyle&) const = default;
};

// The styles a styler's indexes stand for. Entries are only ever added, by one thread at a
// time (the one styling lines), and read from any thread: an index handed over from the
// styling thread finds its entry written.
class StyleTable {
public:
    static constexpr std::size_t kCapacity = 256;

    explicit StyleTable(std::span<const TextStyle> initial = {});

    // The style of an index; index 0, the plain text, for one not added.
    const TextStyle& at(uint8_t index) const {
        return index < size_.load(std::memory_order_acquire) ? entries_[index] : entries_[0];
    }
    std::size_t size() const { return size_.load(std::memory_order_acquire); }
    // Adds style and gives its index; nothing when the table is full.
    std::optional<uint8_t> add(const TextStyle& style);

private:
    std::array<TextStyle, kCapacity> entries_{};
    std::atomic<std::size_t> size_{1};
};

// Gives one palette index per byte of a whole line, carrying its state from line to line.
class LineStyleSource {
public:
    virtual ~LineStyleSource() = default;
    // Once stop is cancelled (looked at often, also within a long line), the rest of the line
    // and every later one may be left plain: the job is ending.
    virtual void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                           const CancelToken* stop) = 0;
};

// Reads a file's pieces through a style source: every piece of a line is read before the
// first is handed out, so the source sees whole lines, however the reader cuts them. After
// styleAheadFrom, a worker styles the lines on a thread of its own.
class LineStyler {
public:
    // A line longer than this is styled in parts of this size.
    static constexpr std::size_t kLongestStyledLine = quillet::kLongestStyledLine;

    LineStyler(LineStyleSource& source, std::vector<TextStyle> palette);
    // Styles by a table the source adds to while it styles (it outlives the styler).
    LineStyler(LineStyleSource& source, const StyleTable& table);
    ~LineStyler();

    // A worker reads the file itself through ownReader (a second reader of the job's file, at
    // its start) and styles it from now on, while the job still counts; the pieces handed out
    // are still the job's own, and take the styles of the worker's line at the same place of
    // the file, so a sheet drawn alone has the state of every line before it. The worker stops
    // styling soon after jobStop is cancelled, even within a long line.
    void styleAheadFrom(LineReader ownReader, const CancelToken* jobStop = nullptr);

    // As LineReader::readLine, and sets styles to one palette index per byte of bytes. With
    // withoutEscapes, a piece may come as it prints, its escape sequences already left out
    // (the worker cut it): withoutEscapes then says so.
    bool readPiece(LineReader& file, std::string& bytes, std::vector<uint8_t>& styles,
                   bool* withoutEscapes = nullptr);

    // The style of an index; index 0 is the plain text.
    const TextStyle& style(uint8_t index) const { return table_->at(index); }
    // The styles of the indexes in use so far.
    std::vector<TextStyle> palette() const;

private:
    bool readNextLine(LineReader& file, bool cutByWorker);
    bool takeAheadLine(LineReader& file, std::uint64_t at);
    void takeAheadStyles(std::uint64_t at);
    void nextAheadLine();

    LineStyleSource& source_;
    std::unique_ptr<StyleTable> ownTable_;
    const StyleTable* table_;
    std::unique_ptr<AheadStyleWorker> ahead_;
    AheadLine aheadLine_;  // the worker's next line not yet matched
    bool aheadReady_ = false;
    bool aheadStarted_ = false;
    bool aheadTaken_ = false;    // aheadLine_ is handed out as it is: the worker's next is due
    AheadLine handed_;           // the worker's line being handed out, when it came cut
    StyledLine line_;            // the line being handed out
    std::size_t piece_ = 0;      // its next piece
    std::size_t handedOut_ = 0;  // bytes of its text handed out
};

}  // namespace quillet
