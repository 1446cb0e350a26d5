// What a file name given for a PDF names: a file to replace (through any symbolic links, so
// the link stays and the file it points to is replaced), or something written straight
// through (a terminal, a pipe, a socket, an inherited descriptor such as /dev/stdout), which
// no rename may ever replace.
#pragma once

#include <string>

#include "base/result.h"

namespace quillet {

struct OutputTarget {
    enum class Kind { replaceFile, writeThrough } kind = Kind::replaceFile;
    std::string path;     // the file to replace, links followed; or the name as given
    int descriptor = -1;  // writeThrough: an inherited descriptor to duplicate, else -1
};

// Looks at path without changing anything. A block device, a folder or a link loop is
// refused.
Expected<OutputTarget> resolveOutputTarget(const std::string& path);

// Opens a writeThrough target for writing: a descriptor the caller owns.
Expected<int> openWriteThrough(const OutputTarget& target);

}  // namespace quillet
