// Questions about the installed fonts as a whole, and fontconfig's process-wide state.
#pragma once

#include <string>
#include <vector>

#include "fonts/font_match_cache.h"

namespace quillet {

// The families of every scalable installed font, sorted, each once.
std::vector<std::string> scalableFontFamilies();

// Whether family, ignoring case, is one of scalableFontFamilies(). The answer kept in cache
// (when given) spares a later run the listing, which loads fontconfig's whole configuration.
bool isInstalledFamily(const std::string& family, FontMatchCache* cache);

// Releases fontconfig's configuration, kept for the whole process once any lookup ran.
// Only at the very end: no font may be matched after it.
void releaseFontconfig();

}  // namespace quillet
