// The order of the keys in a saved profile: the nineteen in theirs, then ours in a fixed
// one, whatever order the file held them in and whichever save wrote them last.
#pragma once

#include <span>
#include <string>

#include "profile/profile_contents.h"

namespace quillet {

// The nineteen, then bigJobSheets, the listing keys, lastFolder and recentFile1 to 10.
std::span<const std::string> profileKeyOrder();

// Puts the application's keys in that order; keys it does not know follow, as they stood.
void putProfileKeysInOrder(ProfileContents& contents);

}  // namespace quillet
