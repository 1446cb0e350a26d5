// The listing options in the profile: keys of our own after the nineteen, read by their
// absence as the defaults, so an older profile prints as it did.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "records/highlight_options.h"
#include "records/listing_options.h"

namespace quillet {

namespace profile_key {
inline constexpr std::string_view tabWidth = "tabWidth";              // "0" (off) to "16"
inline constexpr std::string_view formFeedPages = "formFeedPages";    // "0" or "1"
inline constexpr std::string_view textEncoding = "textEncoding";      // "", "auto" or a name
inline constexpr std::string_view highlight = "highlight";            // "auto" or a language
inline constexpr std::string_view highlightStyle = "highlightStyle";  // "color" or "mono"
}  // namespace profile_key

inline constexpr std::array<std::string_view, 5> kListingKeyOrder = {
    profile_key::tabWidth, profile_key::formFeedPages, profile_key::textEncoding,
    profile_key::highlight, profile_key::highlightStyle};

// The stored text of a tab width; nothing when text is not one (0 to 16).
std::optional<int> tabWidthFromText(std::string_view text);
// The stored text of the form-feed switch; nothing when text is neither "0" nor "1".
std::optional<bool> switchFromText(std::string_view text);
// The stored text of a highlighting style; nothing when text is neither "color" nor "mono".
std::optional<HighlightStyle> highlightStyleFromText(std::string_view text);
const char* highlightStyleText(HighlightStyle style);

}  // namespace quillet
