// A byte sink that writes a file: the bytes go to a temporary file beside the target, which
// takes the target's name only when the document is finished, so a failed or cancelled
// document never leaves a partial file behind.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "device/byte_sink.h"

namespace quillet {

struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFilePtr = std::unique_ptr<std::FILE, StdioFileCloser>;

class FileSink : public ByteSink {
public:
    // Without overwrite an existing target is an error, found at once and again at finish.
    FileSink(std::string path, bool overwrite);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool write(const unsigned char* data, std::size_t size) override;
    SpoolResult finish() override;
    void cancel() override;
    std::string error() const override { return error_; }

    const std::string& path() const { return path_; }

private:
    void openTemporary();
    bool moveIntoPlace();
    bool fail(const std::string& what, int errorNumber);
    void removeTemporary();

    std::string path_;
    bool overwrite_;
    std::string tempPath_;
    StdioFilePtr file_;
    std::string error_;
    bool finished_ = false;
};

}  // namespace quillet
