// Questions about the installed fonts as a whole, and fontconfig's process-wide state.
#pragma once

#include <string>
#include <vector>

namespace quillet {

// The families of every scalable installed font, sorted, each once.
std::vector<std::string> scalableFontFamilies();

// Releases fontconfig's configuration, kept for the whole process once any lookup ran.
// Only at the very end: no font may be matched after it.
void releaseFontconfig();

}  // namespace quillet
