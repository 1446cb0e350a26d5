// A rule of the highlighting library whose matches the faster engine finds. The library's
// own rule stays inside: it builds the token of the rule that wins (so tokens, elements and
// state changes are exactly the library's), and it matches alone wherever the faster engine
// does not take part (rules with back references, lines with other line breaks).
#pragma once

#include <srchilite/highlightrule.h>

#include <cstddef>
#include <memory>

namespace quillet {

class StateScanner;

class ScannedRule : public srchilite::HighlightRule {
public:
    explicit ScannedRule(std::unique_ptr<srchilite::HighlightRule> library);
    ScannedRule(const ScannedRule& other);
    ~ScannedRule() override;

    bool tryToMatch(std::string::const_iterator start, std::string::const_iterator end,
                    srchilite::HighlightToken& token,
                    const srchilite::MatchingParameters& params) override;
    const std::string toString() const override;
    void replaceReferences(const srchilite::ReplacementList& rep) override;
    srchilite::HighlightRule* clone() override;

    // Lets scanner choose for this rule, the index-th of its state.
    void joinScanner(StateScanner* scanner, std::size_t index);
    // Gives the library's rule the settings the state builder made on this one.
    void passSettingsOn();

private:
    bool libraryMatch(std::string::const_iterator start, std::string::const_iterator end,
                      srchilite::HighlightToken& token,
                      const srchilite::MatchingParameters& params);

    std::unique_ptr<srchilite::HighlightRule> library_;
    StateScanner* scanner_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace quillet
