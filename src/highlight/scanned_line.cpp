#include "highlight/scanned_line.h"

#include <algorithm>
#include <optional>

namespace quillet {
namespace {

class LineWalk {
public:
    LineWalk(const ScannedLanguage& language, const srchilite::HighlightStatePtr& main,
             std::string_view line, HighlightStates states, std::vector<TokenKind>& kinds,
             const ScanLimits& limits)
        : language_(language),
          main_(main),
          start_(line.data()),
          end_(line.data() + line.size()),
          position_(start_),
          states_(std::move(states)),
          kinds_(kinds),
          limits_(limits),
          searchBound_(std::max(limits.searchedAtLeast, limits.searchedPerByte * line.size())) {
        language_.context().searched = 0;
    }

    bool walk();
    HighlightStates& states() { return states_; }
    // Leaves the rest of the line plain, and the next line starts afresh, as when the
    // library gives up on a line.
    void plainRest() {
        kinds_.resize(static_cast<std::size_t>(position_ - start_));  // a step cut short
        mark(static_cast<std::size_t>(end_ - position_), TokenKind::plain);
        states_ = HighlightStates{main_, {}};
    }

private:
    bool beyondLimits() const {
        return isCancelled(limits_.stop) || language_.context().searched > searchBound_;
    }

    // The current state as the faster engine runs it (null: the library must), looked up once
    // for each state the walk enters.
    ScannedState* scannedState() {
        const srchilite::HighlightState* state = states_.current.get();
        if (!looked_ || state != lookedFor_) {
            lookedFor_ = state;
            looked_ = true;
            scanned_ = language_.find(state);
        }
        return scanned_;
    }

    bool step(bool& matched);
    bool markElements(ScannedState& state, const RuleChoice& choice, const char* from);
    bool changeState(const RuleAction& action);
    void mark(std::size_t bytes, TokenKind kind) { kinds_.insert(kinds_.end(), bytes, kind); }

    const ScannedLanguage& language_;
    const srchilite::HighlightStatePtr& main_;
    const char* start_;
    const char* end_;
    const char* position_;
    bool lineStart_ = true;  // nothing matched on the line yet
    HighlightStates states_;
    std::vector<TokenKind>& kinds_;
    const ScanLimits& limits_;
    std::size_t searchBound_;
    std::vector<std::optional<PatternMatch>> groups_;
    const srchilite::HighlightState* lookedFor_ = nullptr;
    ScannedState* scanned_ = nullptr;
    bool looked_ = false;
};

bool LineWalk::walk() {
    // A rule that matches nothing and changes no state would match again forever; the rest
    // of such a line prints in the state's default element.
    const std::size_t steps = 4 * static_cast<std::size_t>(end_ - start_) + 64;
    for (std::size_t step = 0; step < steps; ++step) {
        if (beyondLimits()) {
            plainRest();
            return true;
        }
        bool matched = false;
        if (!this->step(matched))
            return false;
        if (!matched)
            return true;
    }
    ScannedState* state = scannedState();
    mark(static_cast<std::size_t>(end_ - position_), state->defaultKind);
    return true;
}

// One match from the position reached; false when the library must take the line.
bool LineWalk::step(bool& matched) {
    ScannedState* state = scannedState();
    if (state == nullptr)
        return false;
    const auto choice = state->scanner.choose(position_, end_, lineStart_);
    if (!choice) {
        mark(static_cast<std::size_t>(end_ - position_), state->defaultKind);
        matched = false;
        return true;
    }
    mark(choice->offset, state->defaultKind);
    if (!markElements(*state, *choice, position_))
        return false;
    if (choice->length > 0)
        lineStart_ = false;
    position_ += choice->offset + choice->length;
    matched = true;
    return changeState(state->actions[choice->rule]);
}

// Marks the match: in the rule's one element, or each group in its own; false when the
// groups do not cover the match in order.
bool LineWalk::markElements(ScannedState& state, const RuleChoice& choice, const char* from) {
    const RuleAction& action = state.actions[choice.rule];
    if (action.elementKinds.size() == 1) {
        mark(choice.length, action.elementKinds.front());
        return true;
    }
    state.scanner.groups(choice.rule, from, end_, lineStart_, groups_);
    if (groups_.size() != action.elementKinds.size())
        return false;
    std::size_t covered = choice.offset;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (!groups_[i])
            continue;
        if (groups_[i]->offset != covered)
            return false;
        mark(groups_[i]->length, action.elementKinds[i]);
        covered += groups_[i]->length;
    }
    return covered == choice.offset + choice.length;
}

// Enters the rule's state (or the current one again), or leaves as many as it says.
bool LineWalk::changeState(const RuleAction& action) {
    const srchilite::HighlightStatePtr& next = action.nested ? states_.current : action.next;
    if (next) {
        if (next->getNeedsReferenceReplacement())
            return false;
        states_.below.push_back(states_.current);
        states_.current = next;
        return true;
    }
    if (action.exitLevel < 0) {
        states_.current = main_;
        states_.below.clear();
        return true;
    }
    for (int level = 0; level < action.exitLevel; ++level) {
        if (states_.below.empty())
            return false;
        states_.current = std::move(states_.below.back());
        states_.below.pop_back();
    }
    return true;
}

}  // namespace

bool highlightScannedLine(const ScannedLanguage& language, const srchilite::HighlightStatePtr& main,
                          std::string_view line, HighlightStates& states,
                          std::vector<TokenKind>& kinds, const ScanLimits& limits) {
    kinds.clear();
    LineWalk walk(language, main, line, states, kinds, limits);
    try {
        if (!walk.walk())
            return false;
    } catch (const SearchTooCostly&) {
        return false;
    }
    states = std::move(walk.states());
    return true;
}

}  // namespace quillet
