// Feeds arbitrary file contents to the line reader, which reads whatever file the user
// names. Checks that the pieces put together are the file with each CR-LF read as LF, that
// no piece is empty or longer than a line may be, that a piece cut inside a line never ends
// inside a UTF-8 sequence, and that a second pass after rewind reads the same pieces.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/text_codec.h"
#include "fuzz_support.h"
#include "render/line_reader.h"

namespace {

using namespace quillet;

using fuzzing::MemoryFile;
using fuzzing::require;

std::vector<std::string> readAll(LineReader& reader) {
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.readLine(piece))
        pieces.push_back(piece);
    require(reader.error().empty());
    require(reader.atEnd());
    return pieces;
}

std::string withLfLineEnds(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out.push_back(bytes[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MemoryFile file(bytes);
    Expected<LineReader> reader = LineReader::open(file.path());
    require(reader.ok());

    const std::vector<std::string> pieces = readAll(*reader);
    std::string joined;
    for (const std::string& piece : pieces) {
        require(!piece.empty());
        require(piece.size() <= kMaxPieceBytes);
        if (piece.back() != '\n' && &piece != &pieces.back())
            require(utf8SafePrefix(piece, piece.size()) == piece.size());
        joined += piece;
    }
    // A file that starts with a byte-order mark is decoded, so its pieces are not its bytes.
    const bool hasByteOrderMark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                                  bytes.starts_with("\xEF\xBB\xBF");
    if (!hasByteOrderMark)
        require(joined == withLfLineEnds(bytes));

    require(reader->rewind());
    require(readAll(*reader) == pieces);
    return 0;
}
