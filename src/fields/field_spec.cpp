#include "fields/field_spec.h"

#include <algorithm>
#include <optional>

#include "device/text_codec.h"

namespace quillet {
namespace {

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
    const std::size_t open = std::min(piece.find('{'), piece.size());
    const std::size_t close = std::min(piece.find('}'), piece.size());
    if (close <= open + 1)
        return {};
    return piece.substr(open + 1, close - open - 1);
}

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

}  // namespace

FieldBlocks parseFieldSpec(std::string_view spec) {
    FieldBlocks blocks;
    // The field text lives in a 256-byte buffer: it ends at its first zero or at 255 bytes.
    spec = spec.substr(0, std::min(spec.find('\0'), spec.size()));
    spec = spec.substr(0, utf8SafePrefix(spec, kMaxBlockText));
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
