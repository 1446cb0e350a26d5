// Job options written as text the way the print server hands them to a filter.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillet {

// "a=1 b='x y' noc" as (name, value) pairs in their order: a bare name is "true", a bare
// "noNAME" is NAME "false", as the server's own parser reads them.
std::vector<std::pair<std::string, std::string>> parseOptionText(const std::string& text);

}  // namespace quillet
