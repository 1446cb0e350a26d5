// The highlighting a print job asks for, opened once per job: the file's language (named or
// detected), the highlighter that styles its lines and the palette it prints with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "highlight/token_kind.h"
#include "records/highlight_options.h"
#include "render/line_styler.h"

namespace quillet {

class LineHighlighter;

// Styles lines with a highlighter: the palette index of a byte is its TokenKind.
class JobHighlighting : public LineStyleSource {
public:
    explicit JobHighlighting(std::unique_ptr<LineHighlighter> highlighter);
    ~JobHighlighting() override;
    void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                   const CancelToken* stop) override;

private:
    std::unique_ptr<LineHighlighter> highlighter_;
    std::vector<TokenKind> kinds_;
};

struct OpenedHighlighting {
    std::unique_ptr<LineStyleSource> source;  // null: the file prints plain
    std::unique_ptr<LineStyler> styler;       // reads through source; null with it
    std::string notice;                       // why a file that asked for highlighting prints plain
};

// Off, or auto with no language found, gives nothing and no notice; an unknown language name
// or a definition that cannot be loaded gives nothing and a notice saying so.
OpenedHighlighting openJobHighlighting(const HighlightOptions& options, const std::string& path);

}  // namespace quillet
