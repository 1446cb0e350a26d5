// What quillet-print says about itself: the usage line, the help text and the version.
#pragma once

#include <string>

namespace quillet {

inline constexpr const char* kProgramName = "quillet-print";

std::string usageLine();
std::string helpText();
std::string versionText();

}  // namespace quillet
