/*
 * Wraps a library rule so that a state's shared scanner decides whether it wins, while the
 * library's rule still makes the match and the token. Settings are held twice: the constructor
 * copies them from the inner rule, and passSettingsOn later copies them back. Without a scanner,
 * or while the context says libraryOnly, the inner rule decides alone.
 */
#include "highlight/scanned_rule.h"

#include <srchilite/highlighttoken.h>
#include <srchilite/matchingparameters.h>

#include <memory>
#include <utility>

#include "highlight/state_scanner.h"

namespace quillet {

ScannedRule::ScannedRule(std::unique_ptr<srchilite::HighlightRule> library)
    : library_(std::move(library)) {
    for (const auto& element : library_->getElemList())
        addElem(element);
    setHasSubexpressions(library_->getHasSubexpressions());
    setNeedsReferenceReplacement(library_->getNeedsReferenceReplacement());
    setAdditionalInfo(library_->getAdditionalInfo());
    setNextState(library_->getNextState());
    setExitLevel(library_->getExitLevel());
    setNested(library_->isNested());
}

// A copy (the library copies rules whose references it fills in) matches with the library
// alone: its expression is no longer the one its state's scanner compiled.
ScannedRule::ScannedRule(const ScannedRule& other)
    : srchilite::HighlightRule(other), library_(other.library_->clone()) {}

ScannedRule::~ScannedRule() = default;

// The scanner is not owned and must live as long as this rule may use it; index is the rule's
// place among the scanner's patterns.
void ScannedRule::joinScanner(StateScanner* scanner, std::size_t index) {
    scanner_ = scanner;
    index_ = index;
}

void ScannedRule::passSettingsOn() {
    library_->setNextState(getNextState());
    library_->setExitLevel(getExitLevel());
    library_->setNested(isNested());
    library_->setNeedsReferenceReplacement(getNeedsReferenceReplacement());
    library_->setHasSubexpressions(getHasSubexpressions());
    library_->setAdditionalInfo(getAdditionalInfo());
}

bool ScannedRule::tryToMatch(std::string::const_iterator start, std::string::const_iterator end,
                             srchilite::HighlightToken& token,
                             const srchilite::MatchingParameters& params) {
    if (scanner_ == nullptr || scanner_->context().libraryOnly)
        return libraryMatch(start, end, token, params);
    const auto choice =
        scanner_->choose(std::to_address(start), std::to_address(end), params.beginningOfLine);
    // The scanner names one winner for the whole state, so the other rules answer here without
    // running the library's expression.
    if (!choice || choice->rule != index_)
        return false;
    const bool matched = libraryMatch(start, end, token, params);
    // A difference between the engines is only counted; the library's result is what the caller
    // gets.
    if (!matched || token.prefix.size() != choice->offset || token.matchedSize != choice->length)
        ++scanner_->context().disagreements;
    return matched;
}

// The library's own match; the token names this rule, which holds the state changes.
bool ScannedRule::libraryMatch(std::string::const_iterator start, std::string::const_iterator end,
                               srchilite::HighlightToken& token,
                               const srchilite::MatchingParameters& params) {
    const bool matched = library_->tryToMatch(start, end, token, params);
    if (matched)
        token.rule = this;
    return matched;
}

const std::string ScannedRule::toString() const {
    return library_->toString();
}

void ScannedRule::replaceReferences(const srchilite::ReplacementList& rep) {
    library_->replaceReferences(rep);
    // The scanner was compiled from the expression before the replacement, so its choice no longer
    // holds for this rule.
    scanner_ = nullptr;
}

// The copy constructor leaves scanner_ null, so the clone matches through the library until it is
// joined to a scanner.
srchilite::HighlightRule* ScannedRule::clone() {
    return new ScannedRule(*this);
}

}  // namespace quillet
