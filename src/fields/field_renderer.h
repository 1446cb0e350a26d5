// Draws the title or bottom field of one page in its band.
#pragma once

#include <cstdint>

#include "base/clock.h"
#include "device/presentation_space.h"
#include "records/records.h"

namespace quillet {

enum class FieldKind { title, bottom };
enum class FieldSizeSet { large, small };

void drawInfoField(PresentationSpace& ps, OptionsRecord& options, const Clock& clock,
                   FieldKind kind, FieldSizeSet sizeSet, int32_t leftX, int32_t baseY,
                   int32_t rightX);

}  // namespace quillet
