/*
 * Sums the advances before truncating, so three of 3.6 give 10, not 9.
 */
#include "platform/presentation_space.h"

namespace quillet {

int32_t textWidthFromAdvances(std::span<const double> advances) {
    double sum = 0.0;
    for (const double a : advances)
        sum += a;
    return static_cast<int32_t>(sum);
}

}  // namespace quillet
