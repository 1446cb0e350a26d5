/*
 * Splits a field specification at its commas into left, centre and right blocks, and separately
 * explains which parts of it do not print as written. Both public functions cut the text with
 * storedSpec and walk it with the same loop, one handing pieces to applyPiece, the other to
 * warnAboutPiece. Commas are found before braces are looked at, so l{a,b} becomes the pieces l{a
 * and b}, and the left text is a. A change to how pieces are read must be made on both sides, or
 * the warnings stop matching the print.
 */
#include "fields/field_spec.h"

#include <algorithm>
#include <optional>

#include "base/translation.h"
#include "device/text_codec.h"

namespace quillet {
namespace {

// Points into the FieldBlocks given to slotForLetter, so it must not outlive them.
struct BlockSlot {
    std::string* text;
    bool* bold;
};

// The block a position letter names, or none for any other character.
std::optional<BlockSlot> slotForLetter(char letter, FieldBlocks& blocks) {
    switch (letter) {
        case 'l':
        case 'L':
            return BlockSlot{&blocks.leftText, &blocks.leftBold};
        case 'c':
        case 'C':
            return BlockSlot{&blocks.centreText, &blocks.centreBold};
        case 'r':
        case 'R':
            return BlockSlot{&blocks.rightText, &blocks.rightBold};
        default:
            return std::nullopt;
    }
}

// The characters between the piece's first '{' and its first '}'. Counted from the
// piece's start, so a '}' before the '{' leaves nothing, and a missing '}' runs to the end.
std::string_view braceContents(std::string_view piece) {
    // A missing brace counts as the piece's end. In l{Page} the braces are at 1 and 6, which gives
    // the four characters between; without a '{' the test below returns nothing.
    const std::size_t open = std::min(piece.find('{'), piece.size());
    const std::size_t close = std::min(piece.find('}'), piece.size());
    if (close <= open + 1)
        return {};
    return piece.substr(open + 1, close - open - 1);
}

// Skips leading spaces and ignores a piece whose first other character names no block. An
// upper-case letter makes the block bold, and a later piece for the same block replaces its text.
void applyPiece(std::string_view piece, FieldBlocks& blocks) {
    const std::size_t first = piece.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return;
    const char letter = piece[first];
    const std::optional<BlockSlot> slot = slotForLetter(letter, blocks);
    if (!slot)
        return;
    if (letter >= 'A' && letter <= 'Z')
        *slot->bold = true;
    *slot->text = std::string(braceContents(piece));
}

std::string quotedPiece(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string_view trimmedSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void warnAboutPiece(std::string_view piece, std::vector<std::string>& warnings) {
    const std::string_view shown = trimmedSpaces(piece);
    if (shown.empty())
        return;
    // A throwaway target: only whether the letter names a block matters here.
    FieldBlocks ignored;
    if (!slotForLetter(shown.front(), ignored)) {
        warnings.push_back(formatted(_("%1 is outside any block and does not print (a block is "
                                       "l{...}, c{...} or r{...})"),
                                     {quotedPiece(shown)}));
        return;
    }
    const std::size_t open = piece.find('{');
    const std::size_t close = piece.find('}');
    if (open == std::string_view::npos) {
        warnings.push_back(
            formatted(_("%1 has no {...} and prints nothing"), {quotedPiece(shown)}));
        return;
    }
    // A missing '}' is npos, the largest value, so it passes this test and is handled further
    // down.
    if (close < open) {
        warnings.push_back(formatted(_("%1 has its \"}\" before its \"{\" and prints nothing"),
                                     {quotedPiece(shown)}));
        return;
    }
    // The piece starts with a block letter and has a '{' after it, so the length below cannot
    // wrap. For "l x{Page}" it covers " x". This warning does not return, so a second one can
    // follow.
    const std::size_t letterAt = piece.find_first_not_of(' ');
    if (!trimmedSpaces(piece.substr(letterAt + 1, open - letterAt - 1)).empty())
        warnings.push_back(
            formatted(_("in %1 the text before \"{\" does not print"), {quotedPiece(shown)}));
    if (close == std::string_view::npos) {
        warnings.push_back(formatted(_("%1 has no closing \"}\": the block runs to the next "
                                       "comma or the end"),
                                     {quotedPiece(shown)}));
        return;
    }
    if (const std::string_view after = trimmedSpaces(piece.substr(close + 1)); !after.empty()) {
        warnings.push_back(
            formatted(_("%1 after a block does not print (blocks are separated by commas)"),
                      {quotedPiece(after)}));
    }
}

// The field text as parseFieldSpec reads it.
std::string_view storedSpec(std::string_view spec) {
    // Cut at the zero first, then at the length limit; a UTF-8 character that would straddle the
    // limit is left out whole.
    spec = spec.substr(0, std::min(spec.find('\0'), spec.size()));
    return spec.substr(0, utf8SafePrefix(spec, kMaxBlockText));
}

}  // namespace

std::vector<std::string> fieldSpecWarnings(std::string_view spec) {
    spec = storedSpec(spec);
    std::vector<std::string> warnings;
    std::size_t start = 0;
    // Ends because start reaches size + 1 after the last piece; an empty piece, as after a
    // trailing comma, is skipped.
    while (start <= spec.size()) {
        const std::size_t comma = std::min(spec.find(',', start), spec.size());
        if (comma > start)
            warnAboutPiece(spec.substr(start, comma - start), warnings);
        start = comma + 1;
    }
    return warnings;
}

FieldBlocks parseFieldSpec(std::string_view spec) {
    FieldBlocks blocks;
    // The field text lives in a 256-byte buffer: it ends at its first zero or at 255 bytes.
    spec = storedSpec(spec);
    std::size_t start = 0;
    while (start <= spec.size()) {
        const std::size_t comma = std::min(spec.find(',', start), spec.size());
        if (comma > start)
            applyPiece(spec.substr(start, comma - start), blocks);
        start = comma + 1;
    }
    return blocks;
}

}  // namespace quillet
