// The text file a job prints, read one line at a time: at most 255 bytes per read, never
// ending inside a UTF-8 sequence. The file is never held in memory.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace quillet {

inline constexpr std::size_t kMaxLineBytes = 255;

class LineReader {
public:
    // Opens path for reading. On failure returns null and sets error to a readable reason
    // ("No such file or directory", "Is a directory", ...).
    static std::unique_ptr<LineReader> open(const std::string& path, std::string& error);

    // Reads the next piece of a line: up to and including its newline, or at most 255
    // bytes. False at end of file or on a read error (error() then says which).
    bool readLine(std::string& bytes);
    bool atEnd();
    bool rewind();
    std::string error() const { return error_; }

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

private:
    explicit LineReader(std::FILE* file) : file_(file) {}
    std::FILE* file_;
    std::string error_;
};

}  // namespace quillet
