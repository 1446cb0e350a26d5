// The scalable font families fontconfig knows, for --list-fonts.
#pragma once

#include <string>
#include <vector>

namespace quillet {

// Sorted, each family once. Empty when fontconfig finds none.
std::vector<std::string> scalableFontFamilies();

}  // namespace quillet
