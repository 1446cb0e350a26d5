#include <algorithm>
#include <array>
#include <cstring>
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

// The clock texts are as long as any date of four-digit years takes.
constexpr std::size_t kClockTextMax = 11;

// The text a variable letter stands for; false when the letter is none of the variables.
bool variableText(char letter, const FieldContext& context, std::string& text) {
    switch (letter) {
        case 'f':
            text = baseName(context.path);
            return true;
        case 'F':
            text = context.path;
            return true;
        case 'd':
            text = context.date;
            return true;
        case 't':
            text = context.time;
            return true;
        case 'p':
            text = std::to_string(context.page);
            return true;
        case 'P':
            text = std::to_string(context.pages);
            return true;
        case 'n':
            text = std::to_string(context.documentPage > 0 ? context.documentPage : context.page);
            return true;
        case 'N':
            text =
                std::to_string(context.documentPages > 0 ? context.documentPages : context.pages);
            return true;
        default:
            return false;
    }
}

}  // namespace

void refreshClockTexts(FieldContext& context, const Clock& clock) {
    const DateTime now = clock.now();
    // Formatted into room enough for any int, then cut.
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d %02d", monthName(now.month), now.day, now.year);
    context.date.assign(text, std::min(std::strlen(text), kClockTextMax));
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hours, now.minutes, now.seconds);
    context.time.assign(text, std::min(std::strlen(text), kClockTextMax));
}

void expandBlockVariables(std::string& block, const FieldContext& context) {
    if (block.find('%') == std::string::npos)
        return;
    std::string expanded;
    std::string inserted;
    // Built from the block alone, so a '%' that an inserted text brings in stays as it is.
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == '%' && i + 1 < block.size() &&
            variableText(block[i + 1], context, inserted)) {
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
