/*
 * Judges content by reading a bounded prefix and searching it for a NUL byte; an empty file counts
 * as text.
 */
#include "base/binary_probe.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "base/posix_file.h"

namespace quillet {

Expected<FileContent> probeForBinary(int fd) {
    const Expected<std::string> bytes = readAll(fd, kBinaryProbeBytes);
    if (!bytes)
        return Failure{bytes.error()};
    return bytes->find('\0') != std::string::npos ? FileContent::binary : FileContent::text;
}

Expected<FileContent> probeFileForBinary(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when path is a FIFO.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return Failure{systemErrorText(errno)};
    return probeForBinary(fd.get());
}

}  // namespace quillet
