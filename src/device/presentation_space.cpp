/*
 * Turns character advances and a 16.16 character box into a text box in whole page units.
 */
#include "device/presentation_space.h"

namespace quillet {

int32_t textWidthFromAdvances(std::span<const double> advances) {
    double sum = 0.0;
    for (const double a : advances)
        sum += a;
    // Truncated once, after summing: advances of 1.6 and 1.6 give 3, not 2.
    return static_cast<int32_t>(sum);
}

int32_t textDescent(SIZEF charBox, double descenderEm) {
    return static_cast<int32_t>(descenderEm * (static_cast<double>(charBox.cy) / 65536.0));
}

TextBox textBoxFor(std::span<const double> advances, SIZEF charBox, double descenderEm) {
    const int32_t width = textWidthFromAdvances(advances);
    const int32_t descent = textDescent(charBox, descenderEm);
    // Taking the descent from the truncated height makes both add up to it: height 100.9 with
    // descender 0.25 gives descent 25 and ascent 75.
    const int32_t ascent =
        static_cast<int32_t>(static_cast<double>(charBox.cy) / 65536.0) - descent;
    TextBox box;
    box[TXTBOX_TOPLEFT] = {0, ascent};
    box[TXTBOX_BOTTOMLEFT] = {0, -descent};
    box[TXTBOX_TOPRIGHT] = {width, ascent};
    box[TXTBOX_BOTTOMRIGHT] = {width, -descent};
    box[TXTBOX_CONCAT] = {width, 0};
    return box;
}

}  // namespace quillet
