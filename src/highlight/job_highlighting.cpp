/*
 * Turns a job's highlighting options into a source of per-byte style indexes and the styler that
 * reads it. Opening settles on a definition, opens a highlighter for it, then builds the source
 * and last the styler. A step that fails returns early with both pointers null.
 */
#include "highlight/job_highlighting.h"

#include "base/translation.h"
#include "highlight/highlight_palette.h"
#include "highlight/language_catalog.h"
#include "highlight/line_highlighter.h"

namespace quillet {

JobHighlighting::JobHighlighting(std::unique_ptr<LineHighlighter> highlighter)
    : highlighter_(std::move(highlighter)) {}

// Defined here because destroying the unique_ptr needs the complete LineHighlighter, which the
// header only declares.
JobHighlighting::~JobHighlighting() = default;

void JobHighlighting::styleLine(std::string_view line, std::vector<uint8_t>& styles,
                                const CancelToken* stop) {
    highlighter_->highlight(line, kinds_, stop);
    // A kind is one byte, its palette index.
    static_assert(sizeof(TokenKind) == 1);
    // Values pass through unchanged: a kind of value 3 becomes style index 3, so the palette must
    // keep TokenKind's order.
    const auto* indexes = reinterpret_cast<const uint8_t*>(kinds_.data());
    styles.assign(indexes, indexes + kinds_.size());
}

OpenedHighlighting openJobHighlighting(const HighlightOptions& options, const std::string& path) {
    OpenedHighlighting opened;
    if (options.language.empty())
        return opened;
    std::string definition;
    if (options.language == kHighlightAuto) {
        definition = detectDefinition(path, readFirstLine(path));
        if (definition.empty())
            return opened;
    } else {
        definition = definitionForName(options.language);
        if (definition.empty()) {
            opened.notice =
                formatted(_("no language is called \"%1\"; printed without highlighting"),
                          {options.language});
            return opened;
        }
    }
    Expected<std::unique_ptr<LineHighlighter>> highlighter = LineHighlighter::open(definition);
    if (!highlighter) {
        opened.notice = highlighter.error() + _("; printed without highlighting");
        return opened;
    }
    opened.source = std::make_unique<JobHighlighting>(std::move(*highlighter));
    // The styler reads through the source, whose heap address stays the same when opened is moved
    // to the caller.
    opened.styler = std::make_unique<LineStyler>(*opened.source, highlightPalette(options.style));
    return opened;
}

}  // namespace quillet
