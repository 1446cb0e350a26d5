// Feeds arbitrary terminal output to the reader of terminal colours, which reads whatever a
// pipe or a file holds. Checks that the pieces put together are the file (CR-LF read as LF),
// that no piece holds more than 255 characters that print or is longer than a piece may be,
// that no escape sequence is cut between pieces (the pieces' visible text is the file's), that
// a reader handing out each piece as it prints leaves out what stripping the piece would, that
// the style source gives each byte a style the table holds, and that every style reads on
// paper.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "render/line_reader.h"
#include "render/line_text.h"
#include "render/sgr_reader.h"
#include "render/terminal_escapes.h"

namespace {

using namespace quillet;

using fuzzing::MemoryFile;
using fuzzing::require;

std::string withLfLineEnds(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out.push_back(bytes[i]);
    }
    return out;
}

double lightness(uint32_t rgb) {
    return (0.2126 * ((rgb >> 16) & 0xFF) + 0.7152 * ((rgb >> 8) & 0xFF) + 0.0722 * (rgb & 0xFF)) /
           255.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A byte-order mark makes the file decoded: its pieces are not its bytes.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        bytes.starts_with("\xEF\xBB\xBF"))
        return 0;
    const MemoryFile file(bytes);
    Expected<LineReader> reader = LineReader::open(file.path(), {}, true);
    Expected<LineReader> cutting = LineReader::open(file.path(), {}, true);
    require(reader.ok() && cutting.ok());

    const bool mono = size > 0 && (data[0] & 1) != 0;
    StyleTable table;
    TerminalStyleSource source(table, mono);
    const LineRules rules{0, false, true};
    std::string joined, visiblePieces, line;
    std::string piece, cutPiece, cutVisible, stripped;
    std::vector<uint8_t> styles;
    while (reader->readLine(piece)) {
        require(cutting->readLine(cutPiece, &cutVisible) && cutPiece == piece);
        require(!piece.empty());
        require(piece.size() <= kMaxEscapedPieceBytes + kMaxPieceBytes);
        const bool ends = piece.back() == '\n';
        const std::string_view text(piece.data(), piece.size() - (ends ? 1 : 0));
        std::size_t column = 0;
        std::u32string shown;
        appendLineCharacters(text, rules, column, shown);
        require(shown.size() <= kMaxLineChars);
        appendWithoutEscapes(piece, visiblePieces);
        stripped.clear();
        appendWithoutEscapes(text, stripped);
        require(cutVisible == stripped + (ends ? "\n" : ""));
        joined += piece;
        line.append(text);
        if (ends || line.size() > (1u << 20)) {
            source.styleLine(line, styles, nullptr);
            require(styles.size() == line.size());
            for (const uint8_t index : styles)
                require(index < table.size());
            line.clear();
        }
    }
    require(reader->error().empty());
    require(joined == withLfLineEnds(bytes));
    std::string visibleWhole;
    appendWithoutEscapes(joined, visibleWhole);
    require(visiblePieces == visibleWhole);

    for (std::size_t i = 1; i < table.size(); ++i) {
        const TextStyle& style = table.at(static_cast<uint8_t>(i));
        require(lightness(style.colour) <= 0.61);  // faint text may be lighter
        require(style.background == kNoBackground || lightness(style.background) >= 0.81);
        require(!mono || style.colour == 0);
    }
    return 0;
}
