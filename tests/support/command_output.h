// Tests read what poppler's and HarfBuzz's tools print about the files they made.
#pragma once

#include <cstdio>
#include <string>

#include "base/unique_handle.h"

namespace quillet::testing {

inline void closePipe(std::FILE* pipe) {
    ::pclose(pipe);
}
using PipePtr = UniqueHandle<std::FILE, closePipe>;

// What a shell command prints on its standard output; empty when it cannot be started.
inline std::string commandOutput(const std::string& command) {
    const PipePtr pipe(::popen(command.c_str(), "r"));
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

// The page count pdfinfo reads from a PDF; -1 when it reads none.
inline int pdfPageCount(const std::string& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

}  // namespace quillet::testing
