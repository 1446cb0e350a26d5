// A byte sink that writes a file: the bytes go to a temporary file beside the target, which
// takes the target's name only when the document is finished, so a failed or cancelled
// document never leaves a partial file behind. A symbolic link is followed: the file it
// names is replaced and the link stays. A terminal, pipe, socket or inherited descriptor
// (/dev/stdout) is written straight through, as nothing may be renamed over it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/unique_handle.h"
#include "device/byte_sink.h"
#include "pdf/output_target.h"

namespace quillet {

class FileSink : public ByteSink {
public:
    // Without overwrite an existing target is an error, found at once and again at finish.
    FileSink(std::string path, bool overwrite);
    // Never replaces a file: when path is taken, at once or by another run at finish, the
    // document takes nextName(1), nextName(2)... up to nextName(lastNumber), whichever is free.
    FileSink(std::string path, std::function<std::string(int)> nextName, int lastNumber);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool write(const unsigned char* data, std::size_t size) override;
    Expected<SpoolReceipt> finish() override;
    void cancel() override;
    std::string error() const override { return error_; }

    const std::string& path() const { return path_; }

private:
    FileSink(std::string path, bool overwrite, std::function<std::string(int)> nextName,
             int lastNumber);
    void openTemporary();
    void openWriteThrough(const OutputTarget& target);
    bool moveIntoPlace();
    bool takeNextName();
    bool fail(const std::string& what, int errorNumber);
    void removeTemporary();

    std::string path_;       // as given
    std::string finalPath_;  // the file replaced at finish, links followed
    bool overwrite_;
    std::function<std::string(int)> nextName_;  // empty unless numbered names are taken
    int lastNumber_ = 0;
    int number_ = 0;  // of the name tried last
    bool writeThrough_ = false;
    std::string tempPath_;
    StdioFilePtr file_;
    std::string error_;
    bool finished_ = false;
};

}  // namespace quillet
