/*
 * Makes the library's rules wrapped in ScannedRule and gives the states their scanners. The create
 * methods let library_ build a rule and wrap it. Once the states are complete, attachScanners
 * walks them from main, wraps the rules that are still bare, passes settings on, and joins the
 * rules of each scannable state to one StateScanner. The rules keep plain pointers to these
 * scanners, so the caller must hold the returned vector for as long as the rules may match.
 */
#include "highlight/scanned_rule_factory.h"

#include <map>
#include <set>
#include <utility>

#include "highlight/scanned_rule.h"

namespace quillet {
namespace {

// Takes ownership of the library's rule; the wrapper returned belongs to the caller.
srchilite::HighlightRule* scanned(srchilite::HighlightRule* library) {
    return new ScannedRule(std::unique_ptr<srchilite::HighlightRule>(library));
}

// Every state reachable from main, each once.
std::vector<srchilite::HighlightState*> reachableStates(const srchilite::HighlightStatePtr& main) {
    std::vector<srchilite::HighlightState*> states;
    std::set<const srchilite::HighlightState*> seen;
    std::vector<srchilite::HighlightState*> pending{main.get()};
    while (!pending.empty()) {
        srchilite::HighlightState* state = pending.back();
        pending.pop_back();
        // Rules without a next state add a null, and states can form cycles, so both are dropped
        // here.
        if (state == nullptr || !seen.insert(state).second)
            continue;
        states.push_back(state);
        for (const auto& rule : state->getRuleList())
            pending.push_back(rule->getNextState().get());
    }
    return states;
}

// The state's rules' patterns, or nothing when one of them cannot be scanned: rules filled in
// from back references, rules shared with another state, expressions the engine reads otherwise.
std::optional<std::vector<RulePattern>> scannablePatterns(const srchilite::HighlightState& state,
                                                          const std::map<const void*, int>& uses) {
    if (state.getNeedsReferenceReplacement())
        return std::nullopt;
    std::vector<RulePattern> patterns;
    for (const auto& rule : state.getRuleList()) {
        // A ScannedRule has room for one scanner and one index, so a rule used twice would answer
        // for the wrong place; its states are left to the library. The at call relies on
        // attachScanners having counted the rules of all the states first.
        if (dynamic_cast<ScannedRule*>(rule.get()) == nullptr ||
            rule->getNeedsReferenceReplacement() || uses.at(rule.get()) != 1)
            return std::nullopt;
        auto pattern = RulePattern::compile(rule->toString());
        if (!pattern)
            return std::nullopt;
        // Patterns keep the order of the state's rules, which attachScanners needs to give each
        // rule its index.
        patterns.push_back(std::move(*pattern));
    }
    return patterns;
}

}  // namespace

srchilite::HighlightRule* ScannedRuleFactory::createSimpleRule(const std::string& name,
                                                               const std::string& s) {
    return scanned(library_.createSimpleRule(name, s));
}

srchilite::HighlightRule* ScannedRuleFactory::createWordListRule(const std::string& name,
                                                                 const srchilite::WordList& list,
                                                                 bool caseSensitive) {
    return scanned(library_.createWordListRule(name, list, caseSensitive));
}

srchilite::HighlightRule* ScannedRuleFactory::createListRule(const std::string& name,
                                                             const srchilite::WordList& list,
                                                             bool caseSensitive) {
    return scanned(library_.createListRule(name, list, caseSensitive));
}

srchilite::HighlightRule* ScannedRuleFactory::createLineRule(const std::string& name,
                                                             const std::string& start,
                                                             const std::string& end,
                                                             const std::string& escape,
                                                             bool nested) {
    return scanned(library_.createLineRule(name, start, end, escape, nested));
}

srchilite::HighlightRule* ScannedRuleFactory::createMultiLineRule(const std::string& name,
                                                                  const std::string& start,
                                                                  const std::string& end,
                                                                  const std::string& escape,
                                                                  bool nested) {
    return scanned(library_.createMultiLineRule(name, start, end, escape, nested));
}

srchilite::HighlightRule* ScannedRuleFactory::createCompoundRule(
    const srchilite::ElemNameList& nameList, const std::string& rep) {
    return scanned(library_.createCompoundRule(nameList, rep));
}

// The library builds some rules itself (the inside of a delimited element): they are wrapped
// too, so that their state can have a scanner.
void wrapLibraryRules(srchilite::HighlightState& state) {
    const auto& rules = state.getRuleList();
    // The state still owns the old rule, so the wrapper is given a clone rather than the rule
    // itself. Replacing it at the same index keeps the order of the rules.
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (dynamic_cast<ScannedRule*>(rules[i].get()) == nullptr)
            state.replaceRule(i, srchilite::HighlightRulePtr(scanned(rules[i]->clone())));
}

std::vector<std::unique_ptr<StateScanner>> attachScanners(const srchilite::HighlightStatePtr& main,
                                                          ScanContext& context) {
    const auto states = reachableStates(main);
    // Wrapping comes before the count below, because it replaces rule objects and the count goes
    // by their addresses.
    for (auto* state : states)
        wrapLibraryRules(*state);
    std::map<const void*, int> uses;
    for (const auto* state : states)
        for (const auto& rule : state->getRuleList()) {
            // A rule listed in two states ends at 2, and neither state gets a scanner. Its
            // settings are then passed on twice, which only writes the same values again.
            ++uses[rule.get()];
            if (auto* own = dynamic_cast<ScannedRule*>(rule.get()))
                own->passSettingsOn();
        }
    std::vector<std::unique_ptr<StateScanner>> scanners;
    for (const auto* state : states) {
        auto patterns = scannablePatterns(*state, uses);
        // Rules of a skipped state join no scanner here and so match through the library alone.
        if (!patterns)
            continue;
        // Each scanner has its own allocation, so the pointers given to the rules stay valid when
        // the vector grows or is moved to the caller.
        scanners.push_back(std::make_unique<StateScanner>(std::move(*patterns), context));
        const auto& rules = state->getRuleList();
        // The cast needs no check, since scannablePatterns has already refused states with a rule
        // of another type.
        for (std::size_t i = 0; i < rules.size(); ++i)
            static_cast<ScannedRule*>(rules[i].get())->joinScanner(scanners.back().get(), i);
    }
    return scanners;
}

}  // namespace quillet
