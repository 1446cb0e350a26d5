// quillet-print as a whole: parses the command line, then lists, helps or prints.
#pragma once

#include <string>
#include <vector>

namespace quillet {

inline constexpr int kExitOk = 0;
inline constexpr int kExitJobFailed = 1;
inline constexpr int kExitUsage = 2;

// args excludes the program name. Returns the exit status.
int runCommandLine(const std::vector<std::string>& args);

}  // namespace quillet
