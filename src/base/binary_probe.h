// Whether a file is text or binary, by one rule for every command that prints: a NUL byte
// in its first 64 KiB makes it binary (text files have none).
#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"

namespace quillet {

// Bytes examined for NUL bytes.
inline constexpr std::size_t kBinaryProbeBytes = 64 * 1024;

enum class FileContent { text, binary };

// Reads up to kBinaryProbeBytes from the descriptor's current position; fails with the
// system's reason when they cannot be read.
Expected<FileContent> probeForBinary(int fd);

// The same for the file at path, opened for reading only while it is probed.
Expected<FileContent> probeFileForBinary(const std::string& path);

}  // namespace quillet
