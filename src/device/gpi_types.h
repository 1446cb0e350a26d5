// Small records and constants of the drawing and device operations. Coordinates are page
// units: hundredths of a millimetre, origin at the lower-left corner of the printable area,
// y growing upwards.
#pragma once

#include <cstdint>

namespace quillet {

struct POINTL {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const POINTL&) const = default;
};

struct RECTL {
    int32_t xLeft = 0;
    int32_t yBottom = 0;
    int32_t xRight = 0;
    int32_t yTop = 0;
    bool operator==(const RECTL&) const = default;
};

struct SIZEL {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const SIZEL&) const = default;
};

// 16.16 fixed point.
using FIXED = int32_t;

struct SIZEF {
    FIXED cx = 0;
    FIXED cy = 0;
    bool operator==(const SIZEF&) const = default;
};

inline constexpr int TXTBOX_TOPLEFT = 0;
inline constexpr int TXTBOX_BOTTOMLEFT = 1;
inline constexpr int TXTBOX_TOPRIGHT = 2;
inline constexpr int TXTBOX_BOTTOMRIGHT = 3;
inline constexpr int TXTBOX_CONCAT = 4;
inline constexpr int TXTBOX_COUNT = 5;

inline constexpr int32_t TA_LEFT = 2;
inline constexpr int32_t TA_CENTER = 3;
inline constexpr int32_t TA_RIGHT = 4;
inline constexpr int32_t TA_BOTTOM = 0x0500;

inline constexpr int32_t LINEEND_SQUARE = 2;

inline constexpr int32_t CLR_BLACK = -1;
inline constexpr int32_t CLR_WHITE = -2;
inline constexpr int32_t CLR_PALEGRAY = 15;
// An area colour given as 0xRRGGBB rather than an index (a coloured background behind text).
inline constexpr int32_t kAreaRgbFlag = 0x01000000;
inline constexpr int32_t areaColourOfRgb(uint32_t rgb) {
    return kAreaRgbFlag | static_cast<int32_t>(rgb & 0xFFFFFF);
}

inline constexpr int32_t DID_OK = 1;

// Page units per point of font size, the system's constant.
inline constexpr double kPageUnitsPerPoint = 35.1;

// trunc(points x 65536 x 35.1): the character box of a whole point size.
constexpr FIXED charBoxForPoints(int32_t points) {
    return static_cast<FIXED>(static_cast<double>(points) * 65536.0 * kPageUnitsPerPoint);
}

// trunc(fxPointSize x 35.1): the character box of a 16.16 point size.
constexpr FIXED charBoxForFixedSize(FIXED fxPointSize) {
    return static_cast<FIXED>(static_cast<double>(fxPointSize) * kPageUnitsPerPoint);
}

static_assert(charBoxForPoints(24) == 55207526);
static_assert(charBoxForPoints(15) == 34504704);
static_assert(charBoxForPoints(13) == 29904076);
static_assert(charBoxForPoints(10) == 23003136);
static_assert(charBoxForPoints(9) == 20702822);

}  // namespace quillet
