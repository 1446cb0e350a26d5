// Builds a language's rules as ScannedRules around the library's own, and gives each state
// whose rules the faster engine can all match a StateScanner.
#pragma once

#include <srchilite/highlightrulefactory.h>
#include <srchilite/highlightstate.h>
#include <srchilite/regexrulefactory.h>

#include <memory>
#include <string>
#include <vector>

#include "highlight/state_scanner.h"

namespace quillet {

class ScannedRuleFactory : public srchilite::HighlightRuleFactory {
public:
    srchilite::HighlightRule* createSimpleRule(const std::string& name,
                                               const std::string& s) override;
    srchilite::HighlightRule* createWordListRule(const std::string& name,
                                                 const srchilite::WordList& list,
                                                 bool caseSensitive) override;
    srchilite::HighlightRule* createListRule(const std::string& name,
                                             const srchilite::WordList& list,
                                             bool caseSensitive) override;
    srchilite::HighlightRule* createLineRule(const std::string& name, const std::string& start,
                                             const std::string& end, const std::string& escape,
                                             bool nested) override;
    srchilite::HighlightRule* createMultiLineRule(const std::string& name, const std::string& start,
                                                  const std::string& end, const std::string& escape,
                                                  bool nested) override;
    srchilite::HighlightRule* createCompoundRule(const srchilite::ElemNameList& nameList,
                                                 const std::string& rep) override;

private:
    srchilite::RegexRuleFactory library_;
};

// Walks the states reachable from main: passes the builder's settings on to the library's
// rules and attaches a scanner to each state that can have one. The scanners must outlive
// the states' use.
std::vector<std::unique_ptr<StateScanner>> attachScanners(const srchilite::HighlightStatePtr& main,
                                                          ScanContext& context);

}  // namespace quillet
