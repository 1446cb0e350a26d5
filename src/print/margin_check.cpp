/*
 * Compares the four margin texts with the border the printer cannot print on and words the result
 * for the user. The check yields plain values with untranslated side names; translation and number
 * formatting happen only when the sentences are built.
 */
#include "print/margin_check.h"

#include <charconv>
#include <cstdint>

#include "base/translation.h"
#include "print/page_geometry.h"

namespace quillet {

namespace {

// Centimetres as the margin fields show them, with a point whatever the locale; a negative
// value with a real minus sign.
std::string centimetres(float cm) {
    char text[32];
    const double magnitude = cm < 0 ? -static_cast<double>(cm) : double{cm};
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 2);
    // A number too long for the buffer is shown as "?".
    const std::string number = ec == std::errc() ? std::string(text, end) : std::string("?");
    return (cm < 0 ? "\u2212" : "") + number + " cm";
}

}  // namespace

std::vector<MarginOutside> marginsOutsidePrintableArea(const MarginTexts& margins,
                                                       const HCINFO& form) {
    const Expected<PageArea> read = readMarginCentimetres(margins);
    if (!read)
        return {};
    // These are the four margin widths, not coordinates on the page.
    const PageArea& cm = *read;
    struct Side {
        const char* name;
        float marginCm;
        int64_t minimumMm;
    };
    // The top and right clips are positions measured from the bottom and left edges, so they are
    // subtracted from the form's size: 297 mm high with a top clip at 292 leaves a minimum of 5
    // mm.
    const Side sides[] = {{N_("top"), cm.yTop, int64_t{form.cy} - form.yTopClip},
                          {N_("left"), cm.xLeft, form.xLeftClip},
                          {N_("right"), cm.xRight, int64_t{form.cx} - form.xRightClip},
                          {N_("bottom"), cm.yBottom, form.yBottomClip}};
    // A margin equal to the minimum as the field shows it ("0.50 cm") is inside.
    constexpr float kTolerance = 0.0005f;
    std::vector<MarginOutside> outside;
    for (const Side& side : sides) {
        const float minimumCm = static_cast<float>(side.minimumMm) / 10.0f;
        // For a minimum of 0.5 cm, 0.4996 passes and 0.49 does not. Negative margins are tested
        // apart because the tolerance would let -0.0001 pass where the minimum is 0.
        if (side.marginCm < 0 || side.marginCm + kTolerance < minimumCm)
            outside.push_back({side.name, side.marginCm, minimumCm});
    }
    return outside;
}

// Gives an empty string when no margin is outside.
std::string marginsOutsideText(const std::vector<MarginOutside>& outside) {
    std::string text;
    for (const MarginOutside& margin : outside) {
        if (!text.empty())
            text += ' ';
        text += formatted(
            _("The %1 margin (%2) is outside the printable area (%3)."),
            {_(margin.side.c_str()), centimetres(margin.marginCm), centimetres(margin.minimumCm)});
    }
    return text;
}

}  // namespace quillet
