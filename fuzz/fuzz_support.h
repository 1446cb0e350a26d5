// What the fuzzers share: a failed property aborts (libFuzzer keeps the input), and a file
// in memory for the code that opens files by path.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace quillet::fuzzing {

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

// The bytes in a memory file, named by its /proc path so it opens like any file.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("quillet-fuzz", 0)) {
        require(fd_ >= 0);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
            require(n > 0);
            written += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// Splits the input at its first occurrence of separator: what comes before and after it
// (all of it before, nothing after, when it has none).
inline std::pair<std::string_view, std::string_view> splitAt(std::string_view bytes,
                                                             std::string_view separator) {
    const std::size_t at = bytes.find(separator);
    if (at == std::string_view::npos)
        return {bytes, {}};
    return {bytes.substr(0, at), bytes.substr(at + separator.size())};
}

}  // namespace quillet::fuzzing
