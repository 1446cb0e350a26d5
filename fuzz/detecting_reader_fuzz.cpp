// Feeds arbitrary file contents to the reader as the command line and the filter open files
// by default: encoding "auto", so uchardet guesses and iconv converts. Checks that opening
// never fails, that a converted stream is valid UTF-8 and reads the same after a return to
// its start, that a file left unconverted reads as its own bytes, and that the line reader
// over it hands out pieces within their bounds, the same pieces on a second pass.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "device/text_codec.h"
#include "fuzz_support.h"
#include "records/listing_options.h"
#include "render/decoded_file.h"
#include "render/line_reader.h"

namespace {

using namespace quillet;
using fuzzing::require;

std::string readStream(std::FILE* stream) {
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    require(!std::ferror(stream));
    return text;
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

std::vector<std::string> readPieces(LineReader& reader) {
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.readLine(piece))
        pieces.push_back(piece);
    require(reader.error().empty());
    require(reader.atEnd());
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fuzzing::MemoryFile file(bytes);

    // The decoding stream on its own: what every line of the file is read through.
    std::FILE* raw = std::fopen(file.path().c_str(), "rb");
    require(raw != nullptr);
    const Expected<std::FILE*> decoded = openDecoded(raw, kEncodingAuto);
    require(decoded.ok());
    const bool converted = *decoded != raw;
    const std::string text = readStream(*decoded);
    if (converted) {
        require(isValidUtf8(text));
        require(std::fseek(*decoded, 0, SEEK_SET) == 0);
        require(readStream(*decoded) == text);
    } else {
        require(text == bytes);
    }
    std::fclose(*decoded);

    // The same file through the line reader, as a job reads it.
    Expected<LineReader> reader = LineReader::open(file.path(), kEncodingAuto);
    require(reader.ok());
    const std::vector<std::string> pieces = readPieces(*reader);
    std::string joined;
    for (const std::string& piece : pieces) {
        require(!piece.empty());
        require(piece.size() <= kMaxPieceBytes);
        joined += piece;
    }
    require(joined == withLfLineEnds(text));
    const uint64_t consumed = reader->consumed();
    const uint32_t checksum = reader->checksum();
    require(reader->rewind());
    require(readPieces(*reader) == pieces);
    require(reader->consumed() == consumed && reader->checksum() == checksum);
    return 0;
}
