// Whether a file is text or binary, by one rule for every command that prints: a NUL byte
// in its first 64 KiB makes it binary (text files have none).
#pragma once

#include <cstddef>
#include <string>

namespace quillet {

// Bytes examined for NUL bytes.
inline constexpr std::size_t kBinaryProbeBytes = 64 * 1024;

struct BinaryProbe {
    bool ok = false;      // the bytes could be read
    bool binary = false;  // a NUL byte among them
    int error = 0;        // errno when !ok
};

// Reads up to kBinaryProbeBytes from the descriptor's current position.
BinaryProbe probeForBinary(int fd);

// The same for the file at path, opened for reading only while it is probed.
BinaryProbe probeFileForBinary(const std::string& path);

}  // namespace quillet
