/*
 * Builds the style table a LineStyler is given, one entry per TokenKind value.
 */
#include "highlight/highlight_palette.h"

#include "highlight/token_kind.h"

namespace quillet {

std::vector<TextStyle> highlightPalette(HighlightStyle style) {
    // Kinds not set below, plain among them, keep a default-constructed TextStyle.
    std::vector<TextStyle> palette(kTokenKindCount);
    auto set = [&](TokenKind kind, TextStyle s) { palette[static_cast<std::size_t>(kind)] = s; };
    set(TokenKind::comment, {style == HighlightStyle::mono ? 0x000000u : 0x6B6B6Bu, false, true});
    set(TokenKind::keyword, {style == HighlightStyle::mono ? 0x000000u : 0x1F3F9Fu, true, false});
    // In mono, comment and keyword are both black and differ by their flags alone; the other kinds
    // stay at the default.
    if (style == HighlightStyle::mono)
        return palette;
    // Dark enough to read in greyscale, apart enough to tell in colour.
    set(TokenKind::string, {0x0B6E20, false, false});
    set(TokenKind::type, {0x00607A, false, false});
    set(TokenKind::number, {0xA0301C, false, false});
    set(TokenKind::preprocessor, {0x7A2C8C, false, false});
    set(TokenKind::variable, {0x7B3F00, false, false});
    return palette;
}

}  // namespace quillet
