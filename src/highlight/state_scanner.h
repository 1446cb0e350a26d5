// Finds, for one state of a language, the rule the highlighting library would take from a
// position, with the faster engine: the first rule (in the state's order) whose match has
// only blanks before it; else the earliest match, the longest of those, the first of equals.
// Each rule's last search of the line is kept: a later position up to that match needs no
// new search (or only a try at that position, for rules that look at the text before them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "highlight/rule_pattern.h"

namespace quillet {

// Shared by the scanners of one highlighter: which line is being matched, so that what was
// kept from another line is never used.
struct ScanContext {
    uint64_t line = 0;
    // Bytes the searches of this line have gone over: the line's walk gives up past a bound,
    // since searches that find nothing near can take time quadratic in a line's length.
    std::size_t searched = 0;
    // The bytes the line holds: a rule that needs a byte it lacks is never searched.
    ByteSet present;
    std::size_t length = 0;

    void startLine(std::string_view text) {
        ++line;
        present = ByteSet(text);
        length = text.size();
    }
};

struct RuleChoice {
    std::size_t rule = 0;    // index in the state's rules
    std::size_t offset = 0;  // of the match, from the position searched from
    std::size_t length = 0;
};

class StateScanner {
public:
    StateScanner(std::vector<RulePattern> patterns, ScanContext& context);

    std::optional<RuleChoice> choose(const char* start, const char* end, bool lineStart);
    // The groups of the rule's first match from start (searched again: what was kept holds
    // only where the match is).
    void groups(std::size_t rule, const char* start, const char* end, bool lineStart,
                std::vector<std::optional<PatternMatch>>& found) const;

private:
    struct Kept {  // a rule's last search of the line, and what the line's bytes tell of it
        uint64_t line = 0;
        const char* end = nullptr;
        const char* from = nullptr;
        const char* at = nullptr;  // null: no match from `from` to the end
        std::size_t length = 0;
        RulePattern::Reuse reuse = RulePattern::Reuse::always;  // the rule's, kept at hand
        uint64_t presenceLine = 0;                              // the line mayMatch was asked for
        bool mayMatch = true;
    };
    struct Found {
        const char* at = nullptr;
        std::size_t length = 0;
    };

    // The rule's first match from start, reusing its last search of the line where that holds;
    // false when there is none.
    bool firstMatch(std::size_t rule, const char* start, const char* end, bool lineStart,
                    Found& found);
    bool search(std::size_t rule, const char* start, const char* end, bool lineStart, Found& found);
    // Whether the rule can match anywhere in the line (asked once per line).
    bool mayMatchInLine(std::size_t rule);

    std::vector<RulePattern> patterns_;
    std::vector<Kept> kept_;
    ScanContext& context_;
};

}  // namespace quillet
