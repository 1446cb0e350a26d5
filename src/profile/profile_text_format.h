// QUILLET.INI on disk: a text file a person can read. One [section] per application, one
// "key = kind value" line per key in stored order. A text is quoted with every byte that is
// not plain printable ASCII written as \xHH; data is written as hex.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_contents.h"

namespace quillet {

struct ParsedProfile {
    ProfileContents contents;
    // One line per line that could not be used, saying which and why; such a line's key
    // counts as missing.
    std::vector<std::string> problems;
};

ParsedProfile parseProfileText(std::string_view text);
std::string formatProfileText(const ProfileContents& contents);

}  // namespace quillet
