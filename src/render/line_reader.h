// The text file a job prints, read one line at a time: at most 255 characters per read. A
// piece that is valid UTF-8 counts code points; any other piece counts bytes (code page 850)
// and never ends inside a UTF-8 sequence. The file is never held in memory. A reader of
// terminal output counts only the characters that print: escape sequences are not counted and
// never cut.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/unique_handle.h"

namespace quillet {

inline constexpr std::size_t kMaxLineChars = 255;
// The most bytes a piece can hold: 255 four-byte characters and a CR-LF line end.
inline constexpr std::size_t kMaxPieceBytes = kMaxLineChars * 4 + 2;
// A piece of terminal output also holds its escape sequences: once they fill this many bytes,
// the piece ends before the next one.
inline constexpr std::size_t kMaxEscapedPieceBytes = 16 * 1024;

class LineReader {
public:
    // Opens path for reading, its text converted to UTF-8 from encoding (decoded_file.h;
    // empty: the bytes as they are). A failure says why in a readable reason
    // ("No such file or directory", "Is a directory", ...). With readsEscapes, terminal escape
    // sequences count as no characters and stay whole within a piece.
    static Expected<LineReader> open(const std::string& path, const std::string& encoding = {},
                                     bool readsEscapes = false);

    // Reads the next piece of a line: up to and including its newline, or at most 255
    // characters. False at end of file or on a read error (error() then says which).
    // A carriage return just before the newline is dropped, as a text-mode read does.
    // With visible, also the piece as it prints: without the escape sequences a reader of
    // them cut it around (the bytes themselves when it reads none).
    bool readLine(std::string& bytes, std::string* visible = nullptr);
    // Takes the next bytes, unread, when they are expected: a line another reader of the same
    // file has already read and cut from this place. False, having taken nothing, when the
    // file's bytes differ there or are not all there (within the limit), or are more
    // than kLongestSkipped.
    bool skipIfSame(std::string_view expected);
    static constexpr std::size_t kLongestSkipped = 32 * 1024;
    bool readsEscapes() const { return readsEscapes_; }
    bool atEnd();
    // Back to the start; from then on at most limit bytes are read, so a second pass sees
    // no more than the first one did however the file grows meanwhile.
    bool rewind(std::uint64_t limit = kNoLimit);
    // Continues at offset, a value consumed() had in an earlier pass over the same bytes,
    // reading at most up to limit. A converted stream cannot seek there and reads up to it.
    // From then on checksum() covers only the bytes after offset.
    bool resumeAt(std::uint64_t offset, std::uint64_t limit = kNoLimit);
    std::string error() const { return error_; }

    // The bytes handed out since the last rewind, and their CRC-32: two passes over the
    // same bytes give the same pair.
    std::uint64_t consumed() const { return consumed_; }
    std::uint32_t checksum() const;
    // True when the file now holds more bytes than the limit given to rewind.
    bool holdsMoreThanLimit() const;

    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

    LineReader(LineReader&&) noexcept = default;
    LineReader& operator=(LineReader&&) noexcept = default;
    ~LineReader();

private:
    // Enough for one piece and the bytes that may follow it, read in large blocks.
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit LineReader(std::FILE* file, bool readsEscapes)
        : file_(file), readsEscapes_(readsEscapes) {}
    void fill(std::size_t wanted);
    std::size_t codePageTake(const char* start, std::size_t available) const;
    void checksumTaken() const;

    StdioFilePtr file_;
    bool readsEscapes_ = false;
    std::unique_ptr<std::array<char, kBufferSize>> buffer_ =
        std::make_unique<std::array<char, kBufferSize>>();
    std::size_t begin_ = 0;  // first unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool eof_ = false;
    std::string error_;
    std::uint64_t limit_ = kNoLimit;
    std::uint64_t consumed_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> escapes_;  // the piece's: at, length
    // The bytes handed out from buffer_ are checksummed in blocks, not piece by piece (a
    // piece is a few dozen bytes, too few for the CRC's fast path): checksum_ covers those
    // before checksumFrom_, the rest up to begin_ are still to add.
    mutable std::uint32_t checksum_ = 0;
    mutable std::size_t checksumFrom_ = 0;
};

}  // namespace quillet
