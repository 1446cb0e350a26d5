// Page coordinates are 32-bit; sums and differences are taken in 64 bits and brought back
// here, so a huge value stops at the edge of the range instead of wrapping around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillet {

constexpr int32_t saturateToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace quillet
