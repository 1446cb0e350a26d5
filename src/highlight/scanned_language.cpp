/*
 * Prepares a language's states for the faster engine once, at construction. The constructor walks
 * the graph of states from main, pairs each state's compiled rules with the actions they lead to,
 * and files the result under the state's address. Later lookups go by that address alone. The
 * scanners share one context, held by reference, so it must outlive them.
 */
#include "highlight/scanned_language.h"

#include <srchilite/highlightrule.h>

#include <optional>
#include <set>
#include <utility>

namespace quillet {
namespace {

// Every state reachable from main, each once.
std::vector<srchilite::HighlightState*> reachableStates(const srchilite::HighlightStatePtr& main) {
    std::vector<srchilite::HighlightState*> states;
    std::set<const srchilite::HighlightState*> seen;
    std::vector<srchilite::HighlightState*> pending{main.get()};
    while (!pending.empty()) {
        srchilite::HighlightState* state = pending.back();
        pending.pop_back();
        // A rule that enters no state pushes null here, and states may lead back to one another:
        // without the seen check such a cycle would never end.
        if (state == nullptr || !seen.insert(state).second)
            continue;
        states.push_back(state);
        for (const auto& rule : state->getRuleList())
            pending.push_back(rule->getNextState().get());
    }
    return states;
}

RuleAction actionOf(const srchilite::HighlightRule& rule) {
    RuleAction action;
    // Order counts: with several elements, the kind at index i marks group i + 1.
    for (const auto& element : rule.getElemList())
        action.elementKinds.push_back(kindOfElement(element));
    action.next = rule.getNextState();
    action.nested = rule.isNested();
    action.exitLevel = rule.getExitLevel();
    return action;
}

// The state as the faster engine runs it, or nothing when the library must.
std::unique_ptr<ScannedState> scan(const srchilite::HighlightState& state, ScanContext& context) {
    if (state.getNeedsReferenceReplacement())
        return nullptr;
    std::vector<RulePattern> patterns;
    std::vector<RuleAction> actions;
    for (const auto& rule : state.getRuleList()) {
        if (rule->getNeedsReferenceReplacement() || rule->getElemList().empty())
            return nullptr;
        auto pattern = RulePattern::compile(rule->toString());
        // One refused rule turns down the whole state, since without it another rule could wrongly
        // win.
        if (!pattern)
            return nullptr;
        // Both lists grow together, so the rule index a scanner chooses also finds its action.
        patterns.push_back(std::move(*pattern));
        actions.push_back(actionOf(*rule));
    }
    return std::unique_ptr<ScannedState>(
        new ScannedState{StateScanner(std::move(patterns), context),
                         kindOfElement(state.getDefaultElement()), std::move(actions)});
}

}  // namespace

ScannedLanguage::ScannedLanguage(const srchilite::HighlightStatePtr& main, ScanContext& context)
    : context_(context) {
    // A state that scan turns down gets no entry, so find returns null for it.
    for (const auto* state : reachableStates(main))
        if (auto scanned = scan(*state, context))
            states_.emplace(state, std::move(scanned));
}

ScannedState* ScannedLanguage::find(const srchilite::HighlightState* state) const {
    const auto found = states_.find(state);
    return found == states_.end() ? nullptr : found->second.get();
}

}  // namespace quillet
