// A language's states as the faster engine runs them: for each state whose rules PCRE2 can all
// match as the library does, its scanner, the kind of its default element and what each rule
// does when it is chosen. Other states (those filled in from back references, those with
// expressions PCRE2 reads otherwise) are left to the library.
#pragma once

#include <srchilite/highlightstate.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "highlight/state_scanner.h"
#include "highlight/token_kind.h"

namespace quillet {

struct RuleAction {
    std::vector<TokenKind> elementKinds;  // one: the whole match; more: one per group
    srchilite::HighlightStatePtr next;    // the state the rule enters, if any
    bool nested = false;                  // enters the current state once more
    int exitLevel = 0;                    // how many states it leaves; -1: all
};

struct ScannedState {
    StateScanner scanner;
    TokenKind defaultKind = TokenKind::plain;
    std::vector<RuleAction> actions;  // in the state's order of rules
};

class ScannedLanguage {
public:
    // Walks the states reachable from main.
    ScannedLanguage(const srchilite::HighlightStatePtr& main, ScanContext& context);

    // Null for a state the library runs alone.
    ScannedState* find(const srchilite::HighlightState* state) const;
    std::size_t scannedStates() const { return states_.size(); }
    ScanContext& context() const { return context_; }

private:
    ScanContext& context_;
    std::unordered_map<const srchilite::HighlightState*, std::unique_ptr<ScannedState>> states_;
};

}  // namespace quillet
