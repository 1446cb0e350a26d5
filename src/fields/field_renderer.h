// Draws the title or bottom field of one page in its band.
#pragma once

#include <cstdint>

#include "device/presentation_space.h"
#include "fields/field_spec.h"
#include "records/job_settings.h"

namespace quillet {

enum class FieldKind { title, bottom };
enum class FieldSizeSet { large, small };

// The field of kind from layout's specification, its variables from context; alternate
// margins exchange the outer texts on even pages. The blocks are drawn where they go
// whatever their widths; true when two of them overlap, which the user is then told.
bool drawInfoField(PresentationSpace& ps, const JobLayout& layout, const FieldContext& context,
                   FieldKind kind, FieldSizeSet sizeSet, int32_t leftX, int32_t baseY,
                   int32_t rightX);

}  // namespace quillet
