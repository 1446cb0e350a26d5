// Reading the colours and attributes terminal output sets with SGR sequences (ESC [ ... m):
// what each sequence does to the state, how a state prints on paper, and a style source that
// gives every byte of a line the style of the state it is in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/line_styler.h"

namespace quillet {

// A colour as the terminal was told it: its default, one of its 256 indexes, or 24-bit.
struct TerminalColour {
    enum class Kind : uint8_t { standard, indexed, rgb };
    Kind kind = Kind::standard;
    uint32_t value = 0;  // the index, or 0xRRGGBB
    bool operator==(const TerminalColour&) const = default;
};

struct SgrState {
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;
    bool faint = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool inverse = false;
    bool operator==(const SgrState&) const = default;
};

// Applies the parameters of one SGR sequence (the text between "ESC [" and "m"): ';' between
// parameters, ':' between the parts of one (38:2::R:G:B); an empty parameter is 0. A code
// this reader has no use for (blinking, overline, fonts) changes nothing.
void applySgrParameters(std::string_view parameters, SgrState& state);

// The parameters of the SGR sequence escape is (ESC [ digits ; : m), or false when it is
// another sequence.
bool sgrParameters(std::string_view escape, std::string_view& parameters);

// How a state prints on white paper: the terminal's colours in shades that read there
// (yellow and white darkened, dark backgrounds made light, inverse as a light box); mono
// prints black and turns colours into bold, italic and underline, backgrounds into grey.
TextStyle paperStyle(const SgrState& state, bool mono);

// Styles each byte with the SGR state it is in, carried from line to line as a terminal
// does; escape sequences' bytes are plain (the text leaves them out). With an inner source
// (highlighting, whose palette is the table's first entries), the visible text is styled by
// it too, and the input's own colours win wherever it set any.
class TerminalStyleSource : public LineStyleSource {
public:
    TerminalStyleSource(StyleTable& table, bool mono, LineStyleSource* inner = nullptr);
    void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                   const CancelToken* stop) override;

private:
    uint8_t indexFor(const SgrState& state);
    uint8_t nearestIndex(const TextStyle& style) const;

    StyleTable& table_;
    bool mono_;
    LineStyleSource* inner_;
    SgrState state_;
    SgrState lastState_;
    uint8_t lastIndex_ = 0;
    std::map<std::array<uint32_t, 3>, uint8_t> known_;
    std::string visible_;
    std::vector<std::size_t> visibleAt_;
    std::vector<uint8_t> innerStyles_;
};

}  // namespace quillet
