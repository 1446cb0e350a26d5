/*
 * Turns media measured in hundredths of a millimetre into forms in whole millimetres, whose
 * printable area is given by edges counted from the left and bottom of the paper. Forms come out
 * in the order of the media, one for each, and CupsPrinterDevice relies on this when it looks up a
 * keyword by index.
 */
#include "printer/forms.h"

#include <algorithm>
#include <cmath>

#include "base/decimal_text.h"
#include "device/text_codec.h"

namespace quillet {

namespace {

int32_t roundedMm(int hundredths) {
    return static_cast<int32_t>(std::lround(hundredths / 100.0));
}
// Left and bottom edges round up, right and top edges down, so rounding does not widen the
// printable area: with margins of 423 on a width of 21590, the edges are 5 and 211.
int32_t mmUp(int hundredths) {
    return static_cast<int32_t>(std::ceil(hundredths / 100.0));
}
int32_t mmDown(int hundredths) {
    return static_cast<int32_t>(std::floor(hundredths / 100.0));
}

int32_t pels(int32_t mm) {
    return static_cast<int32_t>(std::lround(mm * kPelsPerInch / 25.4));
}

std::string centimetres(double millimetres) {
    return fixedDecimal(millimetres / 10, 2) + " cm";
}

}  // namespace

HCINFO formFromMedia(const MediaSize& media) {
    HCINFO form{};
    // The cut leaves room for the terminating null and does not split a UTF-8 character.
    setFixedText(form.szFormname,
                 std::string_view(media.label)
                     .substr(0, utf8SafePrefix(media.label, sizeof form.szFormname - 1)));
    const int width = std::max(media.width, 0);
    const int length = std::max(media.length, 0);
    form.cx = roundedMm(width);
    form.cy = roundedMm(length);
    form.xLeftClip = std::clamp(mmUp(std::max(media.left, 0)), 0, form.cx);
    form.yBottomClip = std::clamp(mmUp(std::max(media.bottom, 0)), 0, form.cy);
    // Needs the left edge computed above as its lower bound. With a width of 1000 and side margins
    // of 600, the right edge of 4 is raised to the left edge of 6, so the area is empty and not
    // negative.
    form.xRightClip = std::clamp(mmDown(width - std::max(media.right, 0)), form.xLeftClip, form.cx);
    form.yTopClip = std::clamp(mmDown(length - std::max(media.top, 0)), form.yBottomClip, form.cy);
    form.xPels = pels(form.xRightClip - form.xLeftClip);
    form.yPels = pels(form.yTopClip - form.yBottomClip);
    return form;
}

std::vector<HCINFO> formsFromMedia(const std::vector<MediaSize>& media, const std::string& selected,
                                   const std::string& fallback) {
    const bool selectionKnown = std::any_of(media.begin(), media.end(), [&](const MediaSize& m) {
        return !selected.empty() && m.keyword == selected;
    });
    // A stored selection that the media no longer include gives way to the fallback; if that
    // matches nothing either, no form is marked current.
    const std::string& current = selectionKnown ? selected : fallback;
    std::vector<HCINFO> forms;
    forms.reserve(media.size());
    for (const MediaSize& m : media) {
        forms.push_back(formFromMedia(m));
        if (!current.empty() && m.keyword == current) {
            forms.back().flAttributes |= HCAPS_CURRENT;
        }
    }
    return forms;
}

MarginFieldTexts showPrinterMargins(const HCINFO& form) {
    MarginFieldTexts texts;
    texts.left = centimetres(form.xLeftClip);
    // The edge is counted from the left, so the margin is what remains of the width: 216 less 211
    // leaves 5 mm.
    texts.right = centimetres(static_cast<double>(form.cx) - form.xRightClip);
    texts.top = centimetres(static_cast<double>(form.cy) - form.yTopClip);
    texts.bottom = centimetres(form.yBottomClip);
    return texts;
}

}  // namespace quillet
