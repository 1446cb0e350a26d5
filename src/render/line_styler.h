// Styles for the characters of a listing: whole source lines are styled at once (a string or
// comment must be seen whole to be recognised), then handed out in the reader's pieces.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "render/line_reader.h"

namespace quillet {

// How one class of text is drawn.
struct TextStyle {
    uint32_t colour = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

// Gives one palette index per byte of a whole line, carrying its state from line to line.
class LineStyleSource {
public:
    virtual ~LineStyleSource() = default;
    virtual void styleLine(std::string_view line, std::vector<uint8_t>& styles) = 0;
};

// Reads a file's pieces through a style source: every piece of a line is read before the
// first is handed out, so the source sees whole lines, however the reader cuts them.
class LineStyler {
public:
    // A line longer than this is styled in parts of this size.
    static constexpr std::size_t kLongestStyledLine = 256 * 1024;

    LineStyler(LineStyleSource& source, std::vector<TextStyle> palette)
        : source_(source), palette_(std::move(palette)) {}

    // As LineReader::readLine, and sets styles to one palette index per byte of bytes.
    bool readPiece(LineReader& file, std::string& bytes, std::vector<uint8_t>& styles);

    // The style of an index; index 0 is the plain text.
    const TextStyle& style(uint8_t index) const {
        return index < palette_.size() ? palette_[index] : palette_[0];
    }

private:
    void readLine(LineReader& file);

    LineStyleSource& source_;
    std::vector<TextStyle> palette_;
    std::deque<std::string> pieces_;  // read, not handed out yet
    std::string line_;                // their text, without the line end
    std::vector<uint8_t> lineStyles_;
    std::size_t handedOut_ = 0;  // bytes of line_ handed out
};

}  // namespace quillet
