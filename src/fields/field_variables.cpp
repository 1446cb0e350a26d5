#include <array>
#include <cstdio>
#include <string>

#include "device/text_codec.h"
#include "fields/field_spec.h"

namespace quillet {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::size_t kUtf8MaxSequence = 4;

const char* monthName(int month) {
    if (month < 1 || month > 12)
        return "???";
    return kMonthNames[static_cast<std::size_t>(month - 1)];
}

// The file's name without its directory; either separator counts.
std::string_view baseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The number goes into its fixed field, cut to fit; the inserted text is the whole
// number, so a page count with more digits than the field still prints right.
template <std::size_t N>
std::string numberText(int32_t number, char (&field)[N]) {
    const std::string text = std::to_string(number);
    setFixedText(field, text);
    return text;
}

// The text a variable letter stands for; false when the letter is none of the six.
bool variableText(char letter, OptionsRecord& options, std::string& text) {
    switch (letter) {
        case 'f':
            text = baseName(fixedText(options.fileName));
            return true;
        case 'F':
            text = fixedText(options.fileName);
            return true;
        case 'd':
            text = fixedText(options.dateText);
            return true;
        case 't':
            text = fixedText(options.timeText);
            return true;
        case 'p':
            text = numberText(options.pageNumber, options.pageNumberText);
            return true;
        case 'P':
            text = numberText(options.pageCount, options.pageCountText);
            return true;
        default:
            return false;
    }
}

}  // namespace

void refreshClockTexts(OptionsRecord& options, const Clock& clock) {
    const DateTime now = clock.now();
    // Formatted into room enough for any int, then cut to the fixed fields.
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d %02d", monthName(now.month), now.day, now.year);
    setFixedText(options.dateText, text);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hours, now.minutes, now.seconds);
    setFixedText(options.timeText, text);
}

void expandBlockVariables(std::string& block, OptionsRecord& options) {
    if (block.find('%') == std::string::npos)
        return;
    std::string expanded;
    std::string inserted;
    // Built from the block alone, so a '%' that an inserted text brings in stays as it is.
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == '%' && i + 1 < block.size() &&
            variableText(block[i + 1], options, inserted)) {
            expanded += inserted;
            ++i;
        } else {
            expanded += block[i];
        }
        // A few bytes past the limit show whether the cut falls inside a character.
        if (expanded.size() >= kMaxBlockText + kUtf8MaxSequence)
            break;
    }
    expanded.resize(utf8SafePrefix(expanded, kMaxBlockText));
    block = std::move(expanded);
}

}  // namespace quillet
