// One line highlighted with a ScannedLanguage, step by step as the library's own loop goes:
// from the position reached, the chosen rule's match (and the unmatched text before it, in the
// state's default element), then the state the rule enters or the states it leaves; again
// from the end of the match, until no rule matches. A line that reaches what only the library
// does is handed back untouched.
#pragma once

#include <srchilite/highlightstate.h>

#include <string_view>
#include <vector>

#include "base/cancel_token.h"
#include "highlight/scanned_language.h"
#include "highlight/token_kind.h"

namespace quillet {

// Where the highlighting stands between lines: the current state and those entered before it.
struct HighlightStates {
    srchilite::HighlightStatePtr current;
    std::vector<srchilite::HighlightStatePtr> below;
};

// How far one line's walk may go before the rest of the line is left plain.
struct ScanLimits {
    const CancelToken* stop = nullptr;  // cancelled: the rest of the line is plain
    // Bytes the searches may go over, per byte of the line and for any line.
    std::size_t searchedPerByte = 256;
    std::size_t searchedAtLeast = 16 * 1024 * 1024;
};

// Sets kinds to one kind per byte of line and moves states past it; false, with states as
// they were, when the library must highlight this line. A line cut short by the limits is
// plain from where it stopped, and the next line starts from the language's first state.
bool highlightScannedLine(const ScannedLanguage& language, const srchilite::HighlightStatePtr& main,
                          std::string_view line, HighlightStates& states,
                          std::vector<TokenKind>& kinds, const ScanLimits& limits = {});

}  // namespace quillet
