/*
 * Turns the face name and selection bits of a FATTRS into a FontRequest. The name is cut at
 * spaces, style words set flags, and the other words are joined again before the clone lookup,
 * which compares whole family names: "Helvetica Bold" becomes "Nimbus Sans" with bold set.
 */
#include "fonts/font_request.h"

#include <array>
#include <cctype>
#include <utility>

namespace quillet {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Plain char may be negative for bytes above 127, and tolower is undefined for such
        // values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Applies a style word to request; false when word is part of the family name.
bool applyStyleWord(std::string_view word, FontRequest& request) {
    if (equalsIgnoringCase(word, "bold")) {
        request.bold = true;
    } else if (equalsIgnoringCase(word, "italic")) {
        request.italic = true;
    } else if (equalsIgnoringCase(word, "oblique")) {
        request.oblique = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The result may point into family, so it must not outlive the argument's text.
std::string_view cloneFamilyFor(std::string_view family) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kClones = {{
        {"Courier", "Nimbus Mono PS"},
        {"Helvetica", "Nimbus Sans"},
        {"Times", "Nimbus Roman"},
        {"Times New Roman", "Nimbus Roman"},
    }};
    for (const auto& [classic, clone] : kClones) {
        if (equalsIgnoringCase(family, classic))
            return clone;
    }
    return family;
}

FontRequest fontRequestFor(const FATTRS& attrs) {
    FontRequest request;
    std::string family;
    const std::string_view name = fixedText(attrs.szFacename);
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t space = name.find(' ', pos);
        const std::size_t end = space == std::string_view::npos ? name.size() : space;
        const std::string_view word = name.substr(pos, end - pos);
        // Doubled spaces give empty words, which are skipped. A name made only of style words
        // leaves the family empty.
        if (!word.empty() && !applyStyleWord(word, request)) {
            if (!family.empty())
                family += ' ';
            family += word;
        }
        pos = end + 1;
    }
    // The bits only add: a clear bold bit does not undo "Bold" in the name.
    if ((attrs.fsSelection & FATTR_SEL_BOLD) != 0)
        request.bold = true;
    if ((attrs.fsSelection & FATTR_SEL_ITALIC) != 0)
        request.italic = true;
    request.family = std::string(cloneFamilyFor(family));
    return request;
}

}  // namespace quillet
