// A queue's media as hard-copy forms, and the printer's minimum margins of a form.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

namespace quillet {

// One medium as the print server reports it: sizes and margins in hundredths of a mm.
struct MediaSize {
    std::string keyword;  // what the job options name it by
    std::string label;    // its readable name
    int width = 0;
    int length = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

// Nominal resolution for xPels and yPels: the PDF output has none of its own.
inline constexpr int kPelsPerInch = 600;

// Whole millimetres; the clip limits rounded inwards so the printable area never grows.
// Zero-sized or inverted media give an empty printable area, never a negative one.
HCINFO formFromMedia(const MediaSize& media);

// Forms of the media list; the one whose keyword is selected (else the default) is flagged
// HCAPS_CURRENT.
std::vector<HCINFO> formsFromMedia(const std::vector<MediaSize>& media, const std::string& selected,
                                   const std::string& fallback);

struct MarginFieldTexts {
    std::string left;
    std::string right;
    std::string top;
    std::string bottom;
    bool operator==(const MarginFieldTexts&) const = default;
};

// "%.2f cm" of xLeftClip, cx - xRightClip, cy - yTopClip and yBottomClip, in centimetres.
MarginFieldTexts showPrinterMargins(const HCINFO& form);

}  // namespace quillet
