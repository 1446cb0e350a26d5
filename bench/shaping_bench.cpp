// Measures lines of a text file two ways, as a print job does for every line it counts and
// prints: through the per-character path (a glyph table lookup per character, after the
// check whether the line needs shaping) and through the shaper (HarfBuzz and FriBidi),
// as if every line needed it. Prints both times and their ratio.
//
//   shaping_bench FILE [FACE]      (FACE defaults to Courier)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "fonts/shaping_need.h"
#include "fonts/text_shaper.h"

namespace {

using namespace quillet;
using Clock = std::chrono::steady_clock;

// The file's lines as a job reads them: pieces of at most 255 characters.
std::vector<std::u32string> piecesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::u32string> pieces;
    std::string line;
    while (std::getline(in, line)) {
        const std::u32string text = decodeLine(line);
        for (std::size_t at = 0; at < text.size() || at == 0; at += 255) {
            pieces.push_back(text.substr(at, 255));
            if (text.empty())
                break;
        }
    }
    return pieces;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: shaping_bench FILE [FACE]\n");
        return 2;
    }
    const std::vector<std::u32string> pieces = piecesOf(argv[1]);
    std::size_t characters = 0;
    for (const std::u32string& piece : pieces)
        characters += piece.size();
    FontLibrary fonts;
    LogicalFont& font = fonts.font(makeOutlineFattrs(argc > 2 ? argv[2] : "Courier"));

    // Both ways once before timing, so every face and glyph is loaded.
    ShapedText shaped;
    for (const std::u32string& piece : pieces) {
        for (const char32_t c : piece)
            font.glyph(c);
        fonts.shape(font, piece, shaped);
    }

    double widthFast = 0;
    std::size_t shapedLines = 0;
    const Clock::time_point fastStart = Clock::now();
    for (const std::u32string& piece : pieces) {
        if (needsShaping(piece)) {
            fonts.shape(font, piece, shaped);
            ++shapedLines;
            for (const ShapedGlyph& g : shaped.glyphs)
                widthFast += g.advanceEm;
            continue;
        }
        for (const char32_t c : piece)
            widthFast += font.glyph(c).advanceEm;
    }
    const double fastSeconds = secondsSince(fastStart);

    double widthShaped = 0;
    const Clock::time_point shapeStart = Clock::now();
    for (const std::u32string& piece : pieces) {
        fonts.shape(font, piece, shaped);
        for (const ShapedGlyph& g : shaped.glyphs)
            widthShaped += g.advanceEm;
    }
    const double shapeSeconds = secondsSince(shapeStart);

    std::printf("%zu pieces, %zu characters, %zu of the pieces need shaping\n", pieces.size(),
                characters, shapedLines);
    std::printf("%-34s %8.3f s  (%.1f ns per character)\n", "fast path where possible",
                fastSeconds, fastSeconds * 1e9 / static_cast<double>(characters));
    std::printf("%-34s %8.3f s  (%.1f ns per character)\n", "shaping every piece", shapeSeconds,
                shapeSeconds * 1e9 / static_cast<double>(characters));
    std::printf("shaping every piece / fast path: %.1f x\n", shapeSeconds / fastSeconds);
    // The widths agree for text that needs no shaping (a check that both ways measured).
    std::printf("total advance: %.1f em (fast path), %.1f em (shaped)\n", widthFast, widthShaped);
    return 0;
}
