// A rectangular frame: stroked with square ends, optionally filled pale grey first.
#pragma once

#include <cstdint>

#include "device/presentation_space.h"

namespace quillet {

void drawFrame(PresentationSpace& ps, int32_t xLeft, int32_t yBottom, int32_t xRight, int32_t yTop,
               int32_t lineWidth, int shaded);

}  // namespace quillet
