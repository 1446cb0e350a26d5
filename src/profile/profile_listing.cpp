/*
 * Converts stored option texts to typed values, and a highlighting style back to its text. A text
 * that is not accepted gives nothing, so the loader can note the key and keep its default.
 */
#include "profile/profile_listing.h"

#include <charconv>

namespace quillet {

std::optional<int> tabWidthFromText(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: from_chars would read "8x" as 8 and stop at the x.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value != 0 && (value < kTabWidthSmallest || value > kTabWidthLargest))
        return std::nullopt;
    return value;
}

std::optional<bool> switchFromText(std::string_view text) {
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

std::optional<HighlightStyle> highlightStyleFromText(std::string_view text) {
    if (text == "color")
        return HighlightStyle::color;
    if (text == "mono")
        return HighlightStyle::mono;
    return std::nullopt;
}

const char* highlightStyleText(HighlightStyle style) {
    return style == HighlightStyle::mono ? "mono" : "color";
}

}  // namespace quillet
