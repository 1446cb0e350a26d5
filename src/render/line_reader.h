// The text file a job prints, read one line at a time: at most 255 bytes per read, never
// ending inside a UTF-8 sequence. The file is never held in memory.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace quillet {

inline constexpr std::size_t kMaxLineBytes = 255;

class LineReader {
public:
    // Opens path for reading, its text converted to UTF-8 from encoding (decoded_file.h;
    // empty: the bytes as they are). On failure returns null and sets error to a readable
    // reason ("No such file or directory", "Is a directory", ...).
    static std::unique_ptr<LineReader> open(const std::string& path, std::string& error,
                                            const std::string& encoding = {});

    // Reads the next piece of a line: up to and including its newline, or at most 255
    // bytes. False at end of file or on a read error (error() then says which).
    // A carriage return just before the newline is dropped, as a text-mode read does.
    bool readLine(std::string& bytes);
    bool atEnd();
    bool rewind();
    std::string error() const { return error_; }

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // Enough for one piece and the UTF-8 bytes that may follow its 255th byte, read in
    // large blocks.
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit LineReader(std::FILE* file) : file_(file) {}
    void fill(std::size_t wanted);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<std::array<char, kBufferSize>> buffer_ =
        std::make_unique<std::array<char, kBufferSize>>();
    std::size_t begin_ = 0;  // first unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool eof_ = false;
    std::string error_;
};

}  // namespace quillet
