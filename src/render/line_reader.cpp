#include "render/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/translation.h"
#include "device/text_codec.h"
#include "render/decoded_file.h"
#include "render/terminal_escapes.h"

namespace quillet {
namespace {

// A piece may end with its 255th character; the bytes after it show whether a sequence
// straddles that limit, and whether a carriage return there belongs to a line end.
constexpr std::size_t kLookahead = kMaxPieceBytes + 1;

// Bytes of the next piece when it is valid UTF-8: up to 255 code points, or up to and
// including a newline before that. Zero when an invalid sequence comes first.
std::size_t utf8Take(std::string_view window) {
    std::size_t at = 0;
    for (std::size_t chars = 0; at < window.size(); ++chars) {
        if (window[at] == '\n') {
            // "\r\n" counts as one character, so a CR-LF line of 255 characters is one piece.
            if (chars < kMaxLineChars || window[at - 1] == '\r')
                return at + 1;
            // The newline would be character 256, so it is left to start the next piece.
            return at;
        }
        if (chars == kMaxLineChars)
            return at;
        // ASCII, most of any listing, without the call.
        const std::size_t length =
            static_cast<unsigned char>(window[at]) < 0x80 ? 1 : utf8CharLength(window, at);
        // Characters already accepted are given up too: one invalid sequence within the piece
        // sends all of it to the code page rule.
        if (length == 0)
            return 0;
        at += length;
    }
    // The window ran out before 255 characters or a newline, as with a last line that has no line
    // end.
    return at;
}

// Enough for the longest piece of terminal output and a sequence that begins at its end.
constexpr std::size_t kEscapedLookahead = kMaxEscapedPieceBytes + kMaxPieceBytes + kLongestEscape;

// Bytes of the next piece of terminal output: as utf8Take (or, with codePage, one character
// per byte), with whole escape sequences taken along and not counted. The sequences right
// after the 255th character still belong to its piece, so the pieces are those of the text
// without them.
std::size_t escapedTake(std::string_view window, bool codePage,
                        std::vector<std::pair<std::size_t, std::size_t>>* escapes) {
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at < window.size()) {
        const auto c = static_cast<unsigned char>(window[at]);
        if (c >= 0x20 && c < 0x7F) {  // most bytes: one character either way
            if (chars == kMaxLineChars)
                return at;
            ++chars;
            ++at;
            continue;
        }
        if (c == '\n') {
            if (chars < kMaxLineChars || (at > 0 && window[at - 1] == '\r'))
                return at + 1;
            return at;
        }
        if (window[at] == kEscape) {
            if (const std::size_t length = escapeLength(window, at); length != 0) {
                if (at > 0 && at + length > kMaxEscapedPieceBytes)
                    return at;
                if (escapes != nullptr)
                    escapes->emplace_back(at, length);
                at += length;
                continue;
            }
        }
        std::size_t length =
            static_cast<unsigned char>(window[at]) < 0x80 ? 1 : utf8CharLength(window, at);
        if (codePage) {
            // Bytes are characters; a cut still never falls inside a UTF-8 sequence.
            length = std::max<std::size_t>(length, 1);
            if (chars + length > kMaxLineChars)
                return at;
            chars += length;
        } else {
            if (chars == kMaxLineChars)
                return at;
            if (length == 0)
                return 0;
            ++chars;
        }
        at += length;
    }
    return at;
}

// An errno of 0 would read as success, so it is reported as a general I/O error.
std::string errorText(int errorNumber) {
    return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

}  // namespace

Expected<LineReader> LineReader::open(const std::string& path, const std::string& encoding,
                                      bool readsEscapes) {
    // Opened without waiting, so a FIFO with no writer cannot hold the job up; only a
    // regular file is read, since a job reads its file more than once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure{errorText(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int reason = errno;
        ::close(fd);
        return Failure{errorText(reason)};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure{S_ISDIR(info.st_mode) ? errorText(EISDIR) : _("not a regular file")};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int reason = errno;
        ::close(fd);
        return Failure{errorText(reason)};
    }
    const Expected<std::FILE*> decoded = openDecoded(file, encoding);
    if (!decoded)
        return Failure{decoded.error()};
    return LineReader(*decoded, readsEscapes);
}

LineReader::~LineReader() = default;

void LineReader::fill(std::size_t wanted) {
    if (end_ - begin_ >= wanted || eof_ || !error_.empty())
        return;
    char* data = buffer_->data();
    if (begin_ + wanted > kBufferSize) {
        checksumTaken();
        std::memmove(data, data + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        checksumFrom_ = 0;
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

bool LineReader::readLine(std::string& bytes, std::string* visible) {
    const std::size_t lookahead = readsEscapes_ ? kEscapedLookahead : kLookahead;
    fill(lookahead);
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(end_ - begin_, limit_ - consumed_));
    if (available == 0)
        return false;
    const char* start = buffer_->data() + begin_;
    const std::string_view window(start, std::min(available, lookahead));
    std::size_t take = 0;
    escapes_.clear();
    auto* escapes = visible != nullptr && readsEscapes_ ? &escapes_ : nullptr;
    // A piece without escapes ends within kLookahead bytes, and so does one whose first escape
    // would follow its 255th character: only those bytes decide which rule reads it.
    if (readsEscapes_ &&
        std::memchr(start, kEscape, std::min(window.size(), kLookahead)) != nullptr) {
        take = escapedTake(window, false, escapes);
        if (take == 0) {
            escapes_.clear();
            take = escapedTake(window, true, escapes);
        }
    } else {
        take = utf8Take(window.substr(0, std::min(window.size(), kLookahead)));
        if (take == 0)
            take = codePageTake(start, available);
    }
    bytes.assign(start, take);
    begin_ += take;
    consumed_ += take;
    const bool droppedReturn =
        bytes.size() >= 2 && bytes[bytes.size() - 1] == '\n' && bytes[bytes.size() - 2] == '\r';
    if (droppedReturn)
        bytes.erase(bytes.size() - 2, 1);
    if (visible != nullptr) {
        // The runs between the sequences the cut took whole; the line end holds none.
        visible->clear();
        std::size_t from = 0;
        for (const auto& [at, length] : escapes_) {
            visible->append(start + from, at - from);
            from = at + length;
        }
        visible->append(start + from, take - from);
        if (droppedReturn)
            visible->erase(visible->size() - 2, 1);
    }
    return true;
}

bool LineReader::skipIfSame(std::string_view expected) {
    static_assert(kLongestSkipped <= kBufferSize / 2);  // fill() finds room for it
    if (expected.size() > kLongestSkipped || expected.size() > limit_ - consumed_)
        return false;
    fill(expected.size());
    if (end_ - begin_ < expected.size() ||
        std::memcmp(buffer_->data() + begin_, expected.data(), expected.size()) != 0)
        return false;
    begin_ += expected.size();
    consumed_ += expected.size();
    return true;
}

void LineReader::checksumTaken() const {
    if (begin_ > checksumFrom_) {
        checksum_ = static_cast<std::uint32_t>(
            ::crc32(checksum_, reinterpret_cast<const Bytef*>(buffer_->data() + checksumFrom_),
                    static_cast<uInt>(begin_ - checksumFrom_)));
    }
    checksumFrom_ = begin_;
}

std::uint32_t LineReader::checksum() const {
    checksumTaken();
    return checksum_;
}

// A piece that is not valid UTF-8 is code page 850: one byte, one character.
std::size_t LineReader::codePageTake(const char* start, std::size_t available) const {
    // Scans 256 bytes so that 254 characters and a CR-LF, with the newline at index 255, still
    // make one piece.
    const std::size_t scan = std::min(available, kMaxLineChars + 1);
    if (const void* found = std::memchr(start, '\n', scan)) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        if (at < kMaxLineChars || start[at - 1] == '\r')
            return at + 1;
    }
    // Three bytes beyond the limit are enough to show a four-byte sequence that starts on byte
    // 255.
    return utf8SafePrefix(std::string_view(start, std::min(available, kMaxLineChars + 3)),
                          kMaxLineChars);
}

// Reaching the limit counts as the end even if the file has grown. A read error with nothing
// buffered also gives true, and error() tells the two apart.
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
    checksumFrom_ = 0;
    return true;
}

bool LineReader::resumeAt(std::uint64_t offset, std::uint64_t limit) {
    if (!rewind(limit))
        return false;
    if (offset == 0)
        return true;
    if (offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
        ::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0) {
        consumed_ = offset;
        return true;
    }
    if (!rewind(limit))
        return false;
    while (consumed_ < offset) {
        fill(1);
        const std::size_t available = end_ - begin_;
        if (available == 0) {
            if (error_.empty())
                error_ = _("the file is shorter than when it was counted");
            return false;
        }
        const auto skip =
            static_cast<std::size_t>(std::min<std::uint64_t>(available, offset - consumed_));
        begin_ += skip;
        consumed_ += skip;
        checksumFrom_ = begin_;
    }
    return true;
}

}  // namespace quillet
