/*
 * Measures escape sequences in terminal output and copies text without them. escapeLength picks a
 * scanner by the byte after ESC; each scanner returns the whole sequence's length, ESC included,
 * or 0 when it is broken or cut short. The copying functions skip by that length, and the SGR test
 * uses it to find the final byte. Nothing is remembered between calls, so a sequence split over
 * two calls is not recognised.
 */
#include "render/terminal_escapes.h"

#include <algorithm>
#include <cstring>

namespace quillet {
namespace {

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// ESC [ P... I... F: parameters 0x30-0x3F, intermediates 0x20-0x2F, one final 0x40-0x7E.
std::size_t controlSequenceLength(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 2;
    while (i < bytes.size() && inRange(static_cast<unsigned char>(bytes[i]), 0x30, 0x3F))
        ++i;
    while (i < bytes.size() && inRange(static_cast<unsigned char>(bytes[i]), 0x20, 0x2F))
        ++i;
    // Ranges must come in order, so a parameter after an intermediate also ends here with 0. For
    // ESC [ 3 1 m at 0, i stops at 4 and the length is 5.
    if (i >= bytes.size() || !inRange(static_cast<unsigned char>(bytes[i]), 0x40, 0x7E))
        return 0;
    return i + 1 - at;
}

// ESC ] (or P, X, ^, _) text BEL or ESC \: the text may hold any byte but a control.
std::size_t stringSequenceLength(std::string_view bytes, std::size_t at) {
    for (std::size_t i = at + 2; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x07)
            return i + 1 - at;
        // An ESC inside the text is accepted only as the start of the closing ESC \, whose two
        // bytes count towards the length.
        if (c == 0x1B)
            return i + 1 < bytes.size() && bytes[i + 1] == '\\' ? i + 2 - at : 0;
        // A newline or tab breaks the sequence, so an unclosed one cannot swallow the lines after
        // it.
        if (c < 0x20 || c == 0x7F)
            return 0;
    }
    return 0;
}

// ESC I... F: intermediates 0x20-0x2F, then a final 0x30-0x7E (charset choices, ESC 7).
std::size_t plainEscapeLength(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 1;
    while (i < bytes.size() && inRange(static_cast<unsigned char>(bytes[i]), 0x20, 0x2F))
        ++i;
    if (i >= bytes.size() || !inRange(static_cast<unsigned char>(bytes[i]), 0x30, 0x7E))
        return 0;
    return i + 1 - at;
}

}  // namespace

std::size_t escapeLength(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at] != kEscape)
        return 0;
    // Caps the scan, so an unclosed string is not searched to the end of a long text; a sequence
    // longer than kLongestEscape counts as broken. The window still starts at 0, which keeps at
    // valid in it.
    const std::string_view window = bytes.substr(0, std::min(bytes.size(), at + kLongestEscape));
    switch (bytes[at + 1]) {
        case '[':
            return controlSequenceLength(window, at);
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            return stringSequenceLength(window, at);
        default:
            return plainEscapeLength(window, at);
    }
}

bool holdsSgrSequence(std::string_view bytes) {
    std::size_t at = 0;
    while (const void* found = std::memchr(bytes.data() + at, kEscape, bytes.size() - at)) {
        at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        const std::size_t length = escapeLength(bytes, at);
        // The parameter check turns away private forms such as ESC [ > 4 m, which also end in m.
        // ESC [ m passes with empty parameters.
        if (length > 2 && bytes[at + 1] == '[' && bytes[at + length - 1] == 'm' &&
            bytes.substr(at + 2, length - 3).find_first_not_of("0123456789;:") ==
                std::string_view::npos)
            return true;
        ++at;
    }
    return false;
}

namespace {

// Calls keep(from, count) for each run of bytes outside escape sequences, in order; a broken
// escape's ESC is kept.
template <typename Keep>
void forVisibleRuns(std::string_view bytes, Keep keep) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const void* found = std::memchr(bytes.data() + at, kEscape, bytes.size() - at);
        const std::size_t escape =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                  : bytes.size();
        const std::size_t length = escape < bytes.size() ? escapeLength(bytes, escape) : 0;
        // With length 0 the run takes in the ESC itself, so at moves on and the bytes after it are
        // scanned as text.
        const std::size_t runEnd = length == 0 ? std::min(escape + 1, bytes.size()) : escape;
        if (runEnd > at)
            keep(at, runEnd - at);
        at = length == 0 ? runEnd : escape + length;
    }
}

}  // namespace

void appendWithoutEscapes(std::string_view bytes, std::string& visible) {
    forVisibleRuns(
        bytes, [&](std::size_t from, std::size_t count) { visible.append(bytes, from, count); });
}

void appendWithoutEscapes(std::string_view bytes, std::span<const uint8_t> styles,
                          std::string& visible, std::vector<uint8_t>& visibleStyles) {
    forVisibleRuns(bytes, [&](std::size_t from, std::size_t count) {
        visible.append(bytes, from, count);
        // Styles may end inside a run: with from 4, count 3 and 5 styles, styled is 5, so one
        // style is copied and two zeros follow, keeping one style per visible byte.
        const std::size_t styled = std::min(from + count, std::max(from, styles.size()));
        visibleStyles.insert(visibleStyles.end(),
                             styles.begin() + static_cast<std::ptrdiff_t>(from),
                             styles.begin() + static_cast<std::ptrdiff_t>(styled));
        visibleStyles.resize(visibleStyles.size() + (from + count - styled), 0);
    });
}

}  // namespace quillet
