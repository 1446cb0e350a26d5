// How each kind of token is printed: a print-friendly colour palette whose colours stay
// apart in greyscale, and a black one for printers without colour.
#pragma once

#include <vector>

#include "records/highlight_options.h"
#include "render/line_styler.h"

namespace quillet {

// One style per TokenKind, indexed by its value.
std::vector<TextStyle> highlightPalette(HighlightStyle style);

}  // namespace quillet
