#include "render/decoded_file.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/translation.h"
#include "base/unique_handle.h"
#include "device/text_codec.h"
#include "records/listing_options.h"

namespace quillet {
namespace {

constexpr std::size_t kDetectionBytes = 64 * 1024;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
// Room for any one character iconv writes as UTF-8 (it writes up to six bytes).
constexpr std::size_t kLongestIconvCharacter = 8;

struct Bom {
    std::size_t length = 0;
    const char* encoding = "";  // what the mark says the file is
};

Bom readBom(std::FILE* file) {
    std::array<unsigned char, 3> head{};
    const std::size_t got = std::fread(head.data(), 1, head.size(), file);
    Bom bom;
    if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        bom = {3, "UTF-8"};
    else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        bom = {2, "UTF-16LE"};
    else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        bom = {2, "UTF-16BE"};
    std::fseek(file, static_cast<long>(bom.length), SEEK_SET);
    return bom;
}

class IconvHandle {
public:
    explicit IconvHandle(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    ~IconvHandle() {
        if (ok())
            iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != kNoConverter; }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

using UchardetPtr = UniqueHandle<std::remove_pointer_t<uchardet_t>, uchardet_delete>;

// The stream behind a converting FILE: raw bytes in, UTF-8 out. A byte sequence the
// encoding does not have comes out as U+FFFD, so every line still reads.
class Converter {
public:
    Converter(std::FILE* raw, long dataStart, const std::string& from, std::size_t unit)
        : raw_(raw), dataStart_(dataStart), iconv_(from), unit_(unit) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return iconv_.ok(); }
    ssize_t read(char* out, std::size_t size);
    int restart();

private:
    bool refill();
    std::size_t takePending(char* out, std::size_t size);
    void appendValidUtf8(std::string_view bytes);

    StdioFilePtr raw_;
    long dataStart_;
    IconvHandle iconv_;
    std::size_t unit_;  // bytes skipped over a sequence the encoding lacks
    std::vector<char> input_ = std::vector<char>(16 * 1024);
    std::size_t begin_ = 0, end_ = 0;
    std::vector<char> converted_;  // what iconv wrote, before it is checked
    std::string pending_;          // checked bytes that did not fit the last read
    bool rawEnded_ = false;
    bool failed_ = false;
};

bool Converter::refill() {
    std::memmove(input_.data(), input_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const std::size_t got = std::fread(input_.data() + end_, 1, input_.size() - end_, raw_.get());
    end_ += got;
    if (got == 0) {
        rawEnded_ = true;
        failed_ = std::ferror(raw_.get()) != 0;
    }
    return got > 0;
}

std::size_t Converter::takePending(char* out, std::size_t size) {
    const std::size_t n = std::min(size, pending_.size());
    std::memcpy(out, pending_.data(), n);
    pending_.erase(0, n);
    return n;
}

ssize_t Converter::read(char* out, std::size_t size) {
    std::size_t written = takePending(out, size);
    while (written == 0) {
        if (begin_ == end_ && (rawEnded_ || !refill())) {
            if (failed_) {
                errno = EIO;
                return -1;
            }
            return 0;
        }
        // Converted into a buffer of our own first: iconv passes some sequences no UTF-8
        // reader accepts (values above U+10FFFF), which are checked before they go out.
        converted_.resize(std::max(size, kLongestIconvCharacter));
        char* in = input_.data() + begin_;
        std::size_t inLeft = end_ - begin_;
        char* to = converted_.data();
        std::size_t toLeft = converted_.size();
        const std::size_t result = iconv(iconv_.get(), &in, &inLeft, &to, &toLeft);
        const int why = result == static_cast<std::size_t>(-1) ? errno : 0;
        begin_ = static_cast<std::size_t>(in - input_.data());
        appendValidUtf8(
            std::string_view(converted_.data(), static_cast<std::size_t>(to - converted_.data())));
        if (why == EILSEQ || (why == EINVAL && rawEnded_)) {
            // A sequence the encoding lacks, or one cut off by the end of the file.
            begin_ = std::min(end_, begin_ + unit_);
            pending_.append(kReplacement);
        } else if (why == EINVAL && !rawEnded_) {
            refill();
        }
        // E2BIG: the buffer is full; what did not fit is converted on the next read.
        written = takePending(out, size);
    }
    return static_cast<ssize_t>(written);
}

// iconv writes whole characters, so each sequence it wrote is complete: one that is not
// valid UTF-8 becomes one U+FFFD.
void Converter::appendValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8CharLength(bytes, i);
        if (length > 0) {
            pending_.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        pending_.append(kReplacement);
        ++i;
        while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80)
            ++i;
    }
}

int Converter::restart() {
    if (std::fseek(raw_.get(), dataStart_, SEEK_SET) != 0)
        return -1;
    std::clearerr(raw_.get());
    iconv_.reset();
    begin_ = end_ = 0;
    pending_.clear();
    rawEnded_ = failed_ = false;
    return 0;
}

ssize_t converterRead(void* cookie, char* buffer, std::size_t size) {
    return static_cast<Converter*>(cookie)->read(buffer, size);
}

// Only a return to the start is needed: the job reads the file twice.
int converterSeek(void* cookie, off64_t* offset, int whence) {
    if (*offset != 0 || whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<Converter*>(cookie)->restart();
}

int converterClose(void* cookie) {
    delete static_cast<Converter*>(cookie);
    return 0;
}

// What to convert from: the mark's encoding wins, as it cannot be mistaken; empty keeps
// the bytes as they are.
std::string sourceEncoding(std::FILE* file, const Bom& bom, const std::string& asked) {
    if (bom.length > 0)
        return bom.encoding;
    if (asked != kEncodingAuto)
        return asked;
    std::string detected = detectEncoding(file);
    // ASCII and UTF-8 read the same by the per-line rule, which also keeps a stray
    // code page 850 line readable.
    if (detected == "ASCII" || detected == "UTF-8")
        detected.clear();
    if (!detected.empty() && !IconvHandle(detected).ok())
        detected.clear();
    return detected;
}

}  // namespace

Status checkEncodingName(const std::string& name) {
    if (name.empty() || name == kEncodingAuto)
        return Status::success();
    if (!IconvHandle(name).ok())
        return Status::failure(
            formatted(_("\"%1\" is not an encoding this system can convert from."), {name}));
    return Status::success();
}

std::string detectEncoding(std::FILE* file) {
    const long start = std::ftell(file);
    std::vector<char> sample(kDetectionBytes);
    const std::size_t got = std::fread(sample.data(), 1, sample.size(), file);
    std::fseek(file, start, SEEK_SET);
    std::clearerr(file);
    // Valid UTF-8 is UTF-8, whatever a statistical guess says of a short sample (a compiler's
    // message with a few quotation marks reads to it as Windows-1252).
    std::string_view text(sample.data(), got);
    if (got == sample.size()) {  // the sample may end inside a sequence
        std::size_t lead = text.size();
        while (lead > 0 && text.size() - lead < 4 &&
               (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xC0)
            text = text.substr(0, lead - 1);
    }
    if (isValidUtf8(text))
        return "UTF-8";
    const UchardetPtr detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), got) != 0)
        return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

Expected<std::FILE*> openDecoded(std::FILE* file, const std::string& encoding) {
    const Bom bom = readBom(file);
    const std::string from = sourceEncoding(file, bom, encoding);
    if (from.empty() && bom.length == 0) {
        std::rewind(file);
        return file;
    }
    // Even the per-line rule goes through a converter when a UTF-8 mark must be skipped on
    // every pass: UTF-8 to UTF-8 also turns broken sequences into U+FFFD.
    const std::size_t unit = from.starts_with("UTF-16") ? 2 : 1;
    auto converter = std::make_unique<Converter>(file, static_cast<long>(bom.length),
                                                 from.empty() ? "UTF-8" : from, unit);
    if (!converter->ok())  // the converter closes file
        return Failure{
            formatted(_("\"%1\" is not an encoding this system can convert from."), {from})};
    const cookie_io_functions_t functions{converterRead, nullptr, converterSeek, converterClose};
    std::FILE* decoded = fopencookie(converter.get(), "r", functions);
    if (decoded == nullptr)
        return Failure{std::strerror(errno)};
    converter.release();
    return decoded;
}

bool holdsNulCharacters(std::string_view head, const std::string& encoding) {
    const bool rawNul = head.find('\0') != std::string_view::npos;
    if (!rawNul)
        return false;  // no encoding makes a NUL character without a NUL byte
    std::string bytes(head);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr)
        return rawNul;
    Expected<std::FILE*> decoded = openDecoded(file, encoding);
    if (!decoded)  // openDecoded closed the file
        return rawNul;
    const StdioFilePtr text(*decoded);
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), text.get());
        if (got == 0)
            return false;
        if (std::find(buffer.begin(), buffer.begin() + static_cast<long>(got), '\0') !=
            buffer.begin() + static_cast<long>(got))
            return true;
    }
}

}  // namespace quillet
