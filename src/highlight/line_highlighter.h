// Splits the lines of a source file into token kinds with the highlighting library. Lines
// are given whole and in order: a construct that spans lines (a block comment, a multi-line
// string) carries its state from one line to the next.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cancel_token.h"
#include "base/result.h"
#include "highlight/token_kind.h"

namespace quillet {

class LineHighlighter {
public:
    // How lines are matched: by the faster engine (PCRE2, stepping through the library's
    // states as the library does; lines it cannot take go to the library), or by the library
    // alone (to compare with).
    enum class Matching { scanned, libraryOnly };

    // The highlighter of a definition ("c.lang"); fails, saying why, when it cannot be loaded.
    static Expected<std::unique_ptr<LineHighlighter>> open(const std::string& definition,
                                                           Matching matching = Matching::scanned);
    ~LineHighlighter();
    LineHighlighter(const LineHighlighter&) = delete;
    LineHighlighter& operator=(const LineHighlighter&) = delete;

    // Sets kinds to one kind per byte of line (a whole line without its line end). A line
    // the library fails on is plain, and the next one starts from the language's first state.
    // Once stop is cancelled, the rest of the line is plain. A line longer than
    // kLongestLibraryLine never goes to the library (whose loop cannot be bounded or stopped):
    // a line the faster engine cannot take is plain, and the next starts afresh.
    void highlight(std::string_view line, std::vector<TokenKind>& kinds,
                   const CancelToken* stop = nullptr);

    static constexpr std::size_t kLongestLibraryLine = 1024;

private:
    struct Engine;
    explicit LineHighlighter(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};

}  // namespace quillet
