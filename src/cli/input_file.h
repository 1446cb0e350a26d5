// Standard input as a file a job can read twice, and whether two paths name one file.
#pragma once

#include <string>

#include "base/cancel_token.h"

namespace quillet {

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
    // cancelled (a stop signal interrupts a read that waits). Input whose first
    // kBinaryProbeBytes hold a NUL character, decoded as encoding names (holdsNulCharacters),
    // is binary, which the command line does not print: the copy ends there, holding just
    // what shows it, and binary() says so.
    bool copyFrom(int fd, const CancelToken* stop = nullptr, const std::string& encoding = {});
    // The same into a file called name (one path component), for a source that errors
    // call source: the print filter names its copy after the job's title, which %f shows,
    // and prints binary input too (keepBinary), so the whole of it is copied.
    bool copyFrom(int fd, const CancelToken* stop, const std::string& name,
                  const std::string& source, const std::string& encoding, bool keepBinary);
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }
    bool binary() const { return binary_; }

private:
    bool fail(const std::string& what, int errorNumber);

    std::string folder_;
    std::string path_;
    std::string error_;
    bool binary_ = false;
};

}  // namespace quillet
