/*
 * Checks that a 64-bit value outside the 32-bit range becomes the nearest end of that range
 * instead of wrapping round.
 */
#include "base/int_clamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quillet {
namespace {

TEST(IntClamp, SaturatesAtTheEdgesOfTheRange) {
    // The limits are held as int64_t so that kMax + 1 and kMin - 1 do not overflow: 2147483648
    // must come back as 2147483647.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        int64_t value;
        int32_t expected;
    } cases[] = {
        {0, 0},
        {-1, -1},
        {kMax, static_cast<int32_t>(kMax)},
        {kMax + 1, static_cast<int32_t>(kMax)},
        {kMin, static_cast<int32_t>(kMin)},
        {kMin - 1, static_cast<int32_t>(kMin)},
        {std::numeric_limits<int64_t>::max(), static_cast<int32_t>(kMax)},
        {std::numeric_limits<int64_t>::min(), static_cast<int32_t>(kMin)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saturateToInt32(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace quillet
