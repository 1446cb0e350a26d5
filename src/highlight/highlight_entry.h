// The highlighting room as a program finds it when it loads the room as a module of its own
// (quillet-print does, so a job without highlighting never loads the library and the two
// dozen megabytes of regular-expression and Unicode code behind it): one C entry point that
// hands out the room's functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "highlight/job_highlighting.h"
#include "highlight/language_catalog.h"

namespace quillet {

struct HighlightEntry {
    OpenedHighlighting (*openJob)(const HighlightOptions& options, const std::string& path);
    std::vector<LanguageEntry> (*languages)();
    std::string (*definitionForName)(std::string_view name);
};

// The module's file name, and the name of its entry point.
inline constexpr const char* kHighlightModule = "quillet-highlight.so";
inline constexpr const char* kHighlightEntryName = "quilletHighlightEntry";

}  // namespace quillet

extern "C" const quillet::HighlightEntry* quilletHighlightEntry();
