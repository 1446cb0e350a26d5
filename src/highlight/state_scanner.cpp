#include "highlight/state_scanner.h"

#include <utility>

namespace quillet {

StateScanner::StateScanner(std::vector<RulePattern> patterns, ScanContext& context)
    : patterns_(std::move(patterns)), kept_(patterns_.size()), context_(context) {
    for (std::size_t rule = 0; rule < patterns_.size(); ++rule)
        kept_[rule].reuse = patterns_[rule].reuse();
}

inline bool StateScanner::mayMatchInLine(std::size_t rule) {
    Kept& kept = kept_[rule];
    if (kept.presenceLine != context_.line) {
        kept.presenceLine = context_.line;
        kept.mayMatch = patterns_[rule].mayMatchIn(context_.present, context_.length);
    }
    return kept.mayMatch;
}

// What the last search of this line says for a search from start, else a new search. Asked
// for every rule at every step of a line: the reuse is decided here without a call.
inline bool StateScanner::firstMatch(std::size_t rule, const char* start, const char* end,
                                     bool lineStart, Found& found) {
    const Kept& kept = kept_[rule];
    if (lineStart || kept.line != context_.line || kept.end != end || kept.from > start ||
        (kept.at != nullptr && kept.at < start))
        return search(rule, start, end, lineStart, found);
    if (kept.from != start) {
        switch (kept.reuse) {
            case RulePattern::Reuse::always:
                break;
            case RulePattern::Reuse::checkStart:
                // At start the text looks as if it began there; beyond it, it looks as it did.
                if (mayMatchInLine(rule)) {
                    if (const auto here = patterns_[rule].matchAt(start, end, lineStart)) {
                        found = Found{start, here->length};
                        return true;
                    }
                    if (kept.at == start)
                        return search(rule, start, end, lineStart, found);
                }
                break;
            case RulePattern::Reuse::never:
                return search(rule, start, end, lineStart, found);
        }
    }
    if (kept.at == nullptr)
        return false;
    found = Found{kept.at, kept.length};
    return true;
}

bool StateScanner::search(std::size_t rule, const char* start, const char* end, bool lineStart,
                          Found& found) {
    // Counted as searched all the same: the bound on a line's searches stays where it was.
    context_.searched += static_cast<std::size_t>(end - start);
    const auto match =
        mayMatchInLine(rule) ? patterns_[rule].search(start, end, lineStart) : std::nullopt;
    Kept& kept = kept_[rule];
    kept.line = context_.line;
    kept.end = end;
    kept.from = start;
    kept.at = nullptr;
    kept.length = 0;
    if (!match)
        return false;
    kept.at = start + match->offset;
    kept.length = match->length;
    found = Found{kept.at, kept.length};
    return true;
}

// Chooses among the state's rules as the library does.
std::optional<RuleChoice> StateScanner::choose(const char* start, const char* end, bool lineStart) {
    // A match that begins at or before the first byte that is not a blank has only blanks
    // before it.
    const char* solid = start;
    while (solid != end && (*solid == ' ' || *solid == '\t'))
        ++solid;
    std::optional<RuleChoice> best;
    Found found;
    for (std::size_t rule = 0; rule < patterns_.size(); ++rule) {
        if (!firstMatch(rule, start, end, lineStart, found))
            continue;
        const RuleChoice current{rule, static_cast<std::size_t>(found.at - start), found.length};
        if (!best || current.offset < best->offset ||
            (current.offset == best->offset && current.length > best->length))
            best = current;
        if (found.at <= solid)
            break;
    }
    return best;
}

void StateScanner::groups(std::size_t rule, const char* start, const char* end, bool lineStart,
                          std::vector<std::optional<PatternMatch>>& found) const {
    patterns_[rule].searchGroups(start, end, lineStart, found);
}

}  // namespace quillet
