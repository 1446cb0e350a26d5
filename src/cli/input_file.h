// The files quillet-print is asked to print: checked before a job starts, so that a
// directory, a device or a binary file is refused with a reason instead of printed.
#pragma once

#include <string>

#include "base/cancel_token.h"

namespace quillet {

// The job keeps the path in a 256-byte record.
inline constexpr std::size_t kMaxJobPath = 255;

// Empty when path names a readable regular text file; else why it cannot be printed.
std::string checkPrintableFile(const std::string& path);

// True when both paths name one existing file (through links too).
bool isSameFile(const std::string& a, const std::string& b);

// Standard input copied into a file of its own, because a job reads its file twice. The
// file is called "stdin" (so %f shows that) inside a private temporary folder; both are
// removed when the copy goes.
class StdinCopy {
public:
    StdinCopy() = default;
    StdinCopy(const StdinCopy&) = delete;
    StdinCopy& operator=(const StdinCopy&) = delete;
    ~StdinCopy();

    // Copies everything from the descriptor; false with error() on failure or when stop is
    // cancelled (a stop signal interrupts a read that waits).
    bool copyFrom(int fd, const CancelToken* stop = nullptr);
    // The same into a file called name (one path component), for a source that errors
    // call source: the print filter names its copy after the job's title, which %f shows.
    bool copyFrom(int fd, const CancelToken* stop, const std::string& name,
                  const std::string& source);
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what, int errorNumber);

    std::string folder_;
    std::string path_;
    std::string error_;
};

}  // namespace quillet
