// The languages the highlighting library has definitions for: their names, which
// definition a name or a file selects, and the definition a file is written in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// One language definition and every name that selects it ("cpp": C, cc, cpp, h, ...).
struct LanguageEntry {
    std::string definition;          // the definition file, e.g. "cpp.lang"
    std::vector<std::string> names;  // sorted
};

// Every definition with its names, sorted by definition; empty when the library's data is
// missing.
std::vector<LanguageEntry> listLanguages();

// The definition a language name selects: exactly as the map spells it, else ignoring
// case. Empty when no language has that name.
std::string definitionForName(std::string_view name);

// The definition a file is written in: from its name (extension or whole name, such as
// Makefile), else from its first line (a #! line or an editor's mode line). Empty when
// neither tells, or when they name a definition of plain text.
std::string detectDefinition(std::string_view path, std::string_view firstLine);

// The first line of the file at path (at most 1 KiB, without its line end or a UTF-8
// byte-order mark); empty when it cannot be read.
std::string readFirstLine(const std::string& path);

}  // namespace quillet
