#include "highlight/state_scanner.h"

#include <utility>

namespace quillet {
namespace {

bool onlyBlanks(const char* start, const char* stop) {
    for (const char* c = start; c != stop; ++c)
        if (*c != ' ' && *c != '\t')
            return false;
    return true;
}

}  // namespace

StateScanner::StateScanner(std::vector<RulePattern> patterns, ScanContext& context)
    : patterns_(std::move(patterns)),
      kept_(patterns_.size()),
      presence_(patterns_.size()),
      context_(context) {}

bool StateScanner::mayMatchInLine(std::size_t rule) {
    Presence& presence = presence_[rule];
    if (presence.line != context_.line) {
        presence.line = context_.line;
        presence.may = patterns_[rule].mayMatchIn(context_.present, context_.length);
    }
    return presence.may;
}

// Chooses among the state's rules as the library does.
std::optional<RuleChoice> StateScanner::choose(const char* start, const char* end, bool lineStart) {
    std::optional<RuleChoice> best;
    for (std::size_t rule = 0; rule < patterns_.size(); ++rule) {
        const auto found = firstMatch(rule, start, end, lineStart);
        if (!found)
            continue;
        const RuleChoice current{rule, static_cast<std::size_t>(found->at - start), found->length};
        if (!best || current.offset < best->offset ||
            (current.offset == best->offset && current.length > best->length))
            best = current;
        if (onlyBlanks(start, found->at))
            break;
    }
    return best;
}

void StateScanner::groups(std::size_t rule, const char* start, const char* end, bool lineStart,
                          std::vector<std::optional<PatternMatch>>& found) const {
    patterns_[rule].searchGroups(start, end, lineStart, found);
}

// The rule's first match from start, reusing its last search of the line where that holds.
std::optional<StateScanner::Found> StateScanner::firstMatch(std::size_t rule, const char* start,
                                                            const char* end, bool lineStart) {
    bool usable = false;
    auto reused = reuseKept(rule, start, end, lineStart, usable);
    if (usable)
        return reused;
    // Counted as searched all the same: the bound on a line's searches stays where it was.
    context_.searched += static_cast<std::size_t>(end - start);
    const auto match =
        mayMatchInLine(rule) ? patterns_[rule].search(start, end, lineStart) : std::nullopt;
    Kept& kept = kept_[rule];
    kept = Kept{context_.line, end, start, nullptr, 0};
    if (!match)
        return std::nullopt;
    kept.at = start + match->offset;
    kept.length = match->length;
    return Found{kept.at, kept.length};
}

// What the last search of this line says for a search from start; usable is false when it
// says nothing and the rule must search again.
std::optional<StateScanner::Found> StateScanner::reuseKept(std::size_t rule, const char* start,
                                                           const char* end, bool lineStart,
                                                           bool& usable) {
    const Kept& kept = kept_[rule];
    usable = false;
    if (lineStart || kept.line != context_.line || kept.end != end || kept.from > start ||
        (kept.at != nullptr && kept.at < start))
        return std::nullopt;
    const RulePattern& pattern = patterns_[rule];
    switch (pattern.reuse()) {
        case RulePattern::Reuse::always:
            break;
        case RulePattern::Reuse::checkStart:
            // At start the text looks as if it began there; beyond it, it looks as it did.
            if (kept.from != start && mayMatchInLine(rule)) {
                if (const auto here = pattern.matchAt(start, end, lineStart)) {
                    usable = true;
                    return Found{start, here->length};
                }
                if (kept.at == start)
                    return std::nullopt;
            }
            break;
        case RulePattern::Reuse::never:
            if (kept.from != start)
                return std::nullopt;
            break;
    }
    usable = true;
    if (kept.at == nullptr)
        return std::nullopt;
    return Found{kept.at, kept.length};
}

}  // namespace quillet
