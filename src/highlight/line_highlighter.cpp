#include "highlight/line_highlighter.h"

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/sourcehighlighter.h>

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <utility>

#include "base/translation.h"
#include "highlight/library_access.h"
#include "highlight/scanned_language.h"
#include "highlight/scanned_line.h"

namespace quillet {
namespace {

// Appends one kind per byte of each piece the library formats: the pieces of a line come in
// order and cover it whole.
class KindFormatter : public srchilite::Formatter {
public:
    KindFormatter(TokenKind kind, std::vector<TokenKind>*& out) : kind_(kind), out_(out) {}
    void format(const std::string& text, const srchilite::FormatterParams*) override {
        out_->insert(out_->end(), text.size(), kind_);
    }

private:
    TokenKind kind_;
    std::vector<TokenKind>*& out_;
};

}  // namespace

struct LineHighlighter::Engine {
    srchilite::RegexRuleFactory rules;
    srchilite::LangDefManager definitions{&rules};
    ScanContext scanning;
    std::unique_ptr<ScannedLanguage> scanned;  // null: the library matches every line
    HighlightStates states;
    std::vector<TokenKind>* out = nullptr;  // where the formatters write the current line
    srchilite::FormatterManager formatters{
        srchilite::FormatterPtr(new KindFormatter(TokenKind::plain, out))};
    srchilite::FormatterParams params;
    std::unique_ptr<srchilite::SourceHighlighter> highlighter;

    void load(const std::string& definition, Matching matching) {
        for (const auto& [element, kind] : elementKinds())
            formatters.addFormatter(element, srchilite::FormatterPtr(new KindFormatter(kind, out)));
        const auto main =
            definitions.getHighlightState(highlight_library::dataFolder(), definition);
        if (matching == Matching::scanned)
            scanned = std::make_unique<ScannedLanguage>(main, scanning);
        highlighter = std::make_unique<srchilite::SourceHighlighter>(main);
        highlighter->setFormatterManager(&formatters);
        highlighter->setFormatterParams(&params);
        highlighter->setOptimize(false);
        states.current = main;
    }

    void highlight(std::string_view line, std::vector<TokenKind>& kinds, const CancelToken* stop) {
        scanning.startLine(line);
        ScanLimits limits;
        limits.stop = stop;
        // The library reads "\r" and "\f" as line breaks for "^" and "$"; PCRE2 does not.
        const ByteSet& present = scanning.present;
        const bool scannable =
            scanned && !present.has('\r') && !present.has('\f') && !present.has('\v');
        if (scannable && !isCancelled(stop) &&
            highlightScannedLine(*scanned, highlighter->getMainState(), line, states, kinds,
                                 limits))
            return;
        kinds.clear();
        // A long line the faster engine cannot take is plain, as when the library gives up
        // on a line: the library's loop over it cannot be bounded or stopped. (The library
        // alone, kept to compare with, takes every line.)
        if (isCancelled(stop) || (scanned && line.size() > kLongestLibraryLine)) {
            states = HighlightStates{highlighter->getMainState(), {}};
            kinds.assign(line.size(), TokenKind::plain);
            return;
        }
        highlightWithLibrary(line, kinds);
    }

    // The library's own loop, from the states reached and on to the states it leaves.
    void highlightWithLibrary(std::string_view line, std::vector<TokenKind>& kinds) {
        highlighter->setCurrentState(states.current);
        srchilite::HighlightStateStack& stack = *highlighter->getStateStack();
        stack = srchilite::HighlightStateStack(
            std::deque<srchilite::HighlightStatePtr>(states.below.begin(), states.below.end()));
        out = &kinds;
        try {
            highlighter->highlightParagraph(std::string(line));
        } catch (...) {
            // A regular expression that gives up on a line (too complex): the line prints
            // plain, and the next starts from the language's first state.
            highlighter->clearStateStack();
            highlighter->setCurrentState(highlighter->getMainState());
            kinds.assign(line.size(), TokenKind::plain);
        }
        out = nullptr;
        states.current = highlighter->getCurrentState();
        states.below.clear();
        for (srchilite::HighlightStateStack copy = stack; !copy.empty(); copy.pop())
            states.below.push_back(copy.top());
        std::reverse(states.below.begin(), states.below.end());
    }
};

Expected<std::unique_ptr<LineHighlighter>> LineHighlighter::open(const std::string& definition,
                                                                 Matching matching) {
    std::lock_guard guard(highlight_library::lock());
    auto engine = std::make_unique<Engine>();
    try {
        engine->load(definition, matching);
    } catch (const std::exception& e) {
        return Failure{
            formatted(_("the language definition %1 cannot be used: %2"), {definition, e.what()})};
    } catch (...) {
        // The definition parser throws types of its own.
        return Failure{formatted(_("the language definition %1 cannot be used"), {definition})};
    }
    return std::unique_ptr<LineHighlighter>(new LineHighlighter(std::move(engine)));
}

LineHighlighter::LineHighlighter(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

LineHighlighter::~LineHighlighter() {
    std::lock_guard guard(highlight_library::lock());
    engine_.reset();
}

void LineHighlighter::highlight(std::string_view line, std::vector<TokenKind>& kinds,
                                const CancelToken* stop) {
    kinds.reserve(line.size());
    std::lock_guard guard(highlight_library::lock());
    try {
        engine_->highlight(line, kinds, stop);
    } catch (...) {
        // A rule the faster engine gives up on: the line prints plain, the state restarts.
        engine_->states = HighlightStates{engine_->highlighter->getMainState(), {}};
        kinds.assign(line.size(), TokenKind::plain);
    }
    // The pieces cover the line; should the library ever hand back less, the rest is plain.
    kinds.resize(line.size(), TokenKind::plain);
}

}  // namespace quillet
