#include "highlight/line_highlighter.h"

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/sourcehighlighter.h>

#include <array>
#include <exception>
#include <utility>

#include "highlight/library_access.h"
#include "highlight/scanned_rule_factory.h"
#include "highlight/state_scanner.h"

namespace quillet {
namespace {

// The library's element names and the kind each prints as; any other element is plain.
constexpr std::array<std::pair<const char*, TokenKind>, 17> kElementKinds{{
    {"comment", TokenKind::comment},
    {"todo", TokenKind::comment},
    {"string", TokenKind::string},
    {"specialchar", TokenKind::string},
    {"regexp", TokenKind::string},
    {"keyword", TokenKind::keyword},
    {"type", TokenKind::type},
    {"classname", TokenKind::type},
    {"usertype", TokenKind::type},
    {"number", TokenKind::number},
    {"preproc", TokenKind::preprocessor},
    {"function", TokenKind::function},
    {"predef_func", TokenKind::function},
    {"variable", TokenKind::variable},
    {"predef_var", TokenKind::variable},
    {"vardef", TokenKind::variable},
    {"property", TokenKind::variable},
}};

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
    ScannedRuleFactory rules;
    srchilite::LangDefManager definitions{&rules};
    ScanContext scanning;
    std::vector<std::unique_ptr<StateScanner>> scanners;
    bool libraryOnly = false;
    std::vector<TokenKind>* out = nullptr;  // where the formatters write the current line
    srchilite::FormatterManager formatters{
        srchilite::FormatterPtr(new KindFormatter(TokenKind::plain, out))};
    srchilite::FormatterParams params;
    std::unique_ptr<srchilite::SourceHighlighter> highlighter;

    void load(const std::string& definition, Matching matching) {
        for (const auto& [element, kind] : kElementKinds)
            formatters.addFormatter(element, srchilite::FormatterPtr(new KindFormatter(kind, out)));
        const auto main =
            definitions.getHighlightState(highlight_library::dataFolder(), definition);
        scanners = attachScanners(main, scanning);
        libraryOnly = matching == Matching::libraryOnly;
        highlighter = std::make_unique<srchilite::SourceHighlighter>(main);
        highlighter->setFormatterManager(&formatters);
        highlighter->setFormatterParams(&params);
        highlighter->setOptimize(false);
    }

    // The library reads "\r" and "\f" as line breaks for "^" and "$"; the faster engine does not,
    // so such a line is matched by the library alone.
    void startLine(std::string_view line) {
        ++scanning.line;
        scanning.libraryOnly = libraryOnly || line.find_first_of("\r\f\v") != line.npos;
    }

    void restart() {
        highlighter->clearStateStack();
        highlighter->setCurrentState(highlighter->getMainState());
    }
};

Expected<std::unique_ptr<LineHighlighter>> LineHighlighter::open(const std::string& definition,
                                                                 Matching matching) {
    std::lock_guard guard(highlight_library::lock());
    auto engine = std::make_unique<Engine>();
    try {
        engine->load(definition, matching);
    } catch (const std::exception& e) {
        return Failure{"the language definition " + definition + " cannot be used: " + e.what()};
    } catch (...) {
        // The definition parser throws types of its own.
        return Failure{"the language definition " + definition + " cannot be used"};
    }
    return std::unique_ptr<LineHighlighter>(new LineHighlighter(std::move(engine)));
}

LineHighlighter::LineHighlighter(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

LineHighlighter::~LineHighlighter() {
    std::lock_guard guard(highlight_library::lock());
    engine_.reset();
}

void LineHighlighter::highlight(std::string_view line, std::vector<TokenKind>& kinds) {
    kinds.clear();
    kinds.reserve(line.size());
    std::lock_guard guard(highlight_library::lock());
    engine_->out = &kinds;
    engine_->startLine(line);
    try {
        engine_->highlighter->highlightParagraph(std::string(line));
    } catch (...) {
        // A regular expression that gives up on a line (too complex): the line prints plain.
        engine_->restart();
        kinds.assign(line.size(), TokenKind::plain);
    }
    engine_->out = nullptr;
    // The pieces cover the line; should the library ever hand back less, the rest is plain.
    kinds.resize(line.size(), TokenKind::plain);
}

}  // namespace quillet
