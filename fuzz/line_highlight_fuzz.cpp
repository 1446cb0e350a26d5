// Highlights arbitrary lines in a few languages, each line also repeated up to 64 KiB, the
// length at which per-line work that grows faster than the line shows. Checks one kind per
// byte of every line; a slow input is caught by the run's per-input time bound.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "highlight/line_highlighter.h"

namespace {

using namespace quillet;
using fuzzing::require;

constexpr std::array<const char*, 8> kDefinitions = {"c.lang",   "cpp.lang",     "python.lang",
                                                     "sh.lang",  "perl.lang",    "java.lang",
                                                     "xml.lang", "makefile.lang"};
constexpr std::size_t kLongestLine = 64 * 1024;

LineHighlighter* highlighterFor(std::size_t index) {
    static std::map<std::size_t, std::unique_ptr<LineHighlighter>> opened;
    auto [at, added] = opened.try_emplace(index);
    if (added) {
        Expected<std::unique_ptr<LineHighlighter>> made =
            LineHighlighter::open(kDefinitions[index]);
        require(made.ok());
        at->second = std::move(*made);
    }
    return at->second.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte chooses the language, the second how often each line repeats.
    LineHighlighter* highlighter = highlighterFor(data[0] % kDefinitions.size());
    const unsigned doublings = data[1] % 16;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<TokenKind> kinds;
    while (!rest.empty()) {
        const auto [piece, after] = fuzzing::splitAt(rest, "\n");
        std::string line(piece);
        for (unsigned i = 0; i < doublings && !line.empty() && line.size() * 2 <= kLongestLine; ++i)
            line += line;
        highlighter->highlight(line, kinds);
        require(kinds.size() == line.size());
        rest = after;
    }
    return 0;
}
