#include "render/line_reader.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "device/text_codec.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

// A piece may end with the 255th byte; the bytes after it show whether a UTF-8 sequence
// straddles that limit, and whether a carriage return there belongs to a line end.
constexpr std::size_t kLookahead = kMaxLineBytes + 3;

std::string errorText(int errorNumber) {
    return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

}  // namespace

std::unique_ptr<LineReader> LineReader::open(const std::string& path, std::string& error,
                                             const std::string& encoding) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr) {
        error = errorText(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = errorText(EISDIR);
        return nullptr;
    }
    file = openDecoded(file, encoding, error);
    if (file == nullptr)
        return nullptr;
    return std::unique_ptr<LineReader>(new LineReader(file));
}

LineReader::~LineReader() = default;

void LineReader::fill(std::size_t wanted) {
    if (end_ - begin_ >= wanted || eof_ || !error_.empty())
        return;
    char* data = buffer_->data();
    if (begin_ + wanted > kBufferSize) {
        std::memmove(data, data + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ - begin_ < wanted) {
        end_ += std::fread(data + end_, 1, kBufferSize - end_, file_.get());
        if (std::ferror(file_.get()) != 0) {
            error_ = errorText(errno);
            return;
        }
        if (std::feof(file_.get()) != 0) {
            eof_ = true;
            return;
        }
    }
}

bool LineReader::readLine(std::string& bytes) {
    fill(kLookahead);
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(end_ - begin_, limit_ - consumed_));
    if (available == 0)
        return false;
    const char* start = buffer_->data() + begin_;

    std::size_t take = 0;
    const std::size_t scan = std::min(available, kMaxLineBytes + 1);
    if (const void* found = std::memchr(start, '\n', scan)) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        // "\r\n" counts as one character, so a CR-LF line of 255 characters is one piece.
        if (at < kMaxLineBytes || start[at - 1] == '\r')
            take = at + 1;
    }
    if (take == 0) {
        take =
            utf8SafePrefix(std::string_view(start, std::min(available, kLookahead)), kMaxLineBytes);
    }
    bytes.assign(start, take);
    begin_ += take;
    consumed_ += take;
    checksum_ = static_cast<std::uint32_t>(
        ::crc32(checksum_, reinterpret_cast<const Bytef*>(start), static_cast<uInt>(take)));
    if (bytes.size() >= 2 && bytes[bytes.size() - 1] == '\n' && bytes[bytes.size() - 2] == '\r')
        bytes.erase(bytes.size() - 2, 1);
    return true;
}

bool LineReader::atEnd() {
    if (consumed_ >= limit_)
        return true;
    fill(1);
    return end_ == begin_;
}

bool LineReader::holdsMoreThanLimit() const {
    struct stat info {};
    return limit_ != kNoLimit && ::fstat(::fileno(file_.get()), &info) == 0 &&
           static_cast<std::uint64_t>(info.st_size) > limit_;
}

bool LineReader::rewind(std::uint64_t limit) {
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
        error_ = errorText(errno);
        return false;
    }
    std::clearerr(file_.get());
    begin_ = 0;
    end_ = 0;
    eof_ = false;
    error_.clear();
    limit_ = limit;
    consumed_ = 0;
    checksum_ = 0;
    return true;
}

}  // namespace quillet
