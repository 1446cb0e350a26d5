#include "base/binary_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quillet {

BinaryProbe probeForBinary(int fd) {
    BinaryProbe probe;
    std::vector<char> bytes(kBinaryProbeBytes);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            probe.error = errno;
            return probe;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    probe.ok = true;
    probe.binary = std::memchr(bytes.data(), '\0', filled) != nullptr;
    return probe;
}

BinaryProbe probeFileForBinary(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        BinaryProbe failed;
        failed.error = errno;
        return failed;
    }
    const BinaryProbe probe = probeForBinary(fd);
    ::close(fd);
    return probe;
}

}  // namespace quillet
