// Syntax highlighting of a listing, beside the listing options. Off by default, so a job
// prints as it would without it.
#pragma once

#include <string>

namespace quillet {

// The language name that asks for detection from the file's name and first line.
inline constexpr const char* kHighlightAuto = "auto";

// Colours, or black with bold and italic for printers without colour.
enum class HighlightStyle { color, mono };

struct HighlightOptions {
    std::string language;  // empty: off; kHighlightAuto or a language name
    HighlightStyle style = HighlightStyle::color;
    bool operator==(const HighlightOptions&) const = default;
};

}  // namespace quillet
