// File names and messages as they may be shown on a terminal: a name can hold control
// characters, and an escape sequence in it could retitle or clear the user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// Control characters (C0, DEL, and C1 written as UTF-8) as visible escapes: "\n", "\t",
// "\x1b", "\u009b". Everything else is left as it is.
std::string escapedForTerminal(std::string_view text);

}  // namespace quillet
