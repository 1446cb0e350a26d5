// Owners of cairo drawing handles.
#pragma once

#include <cairo.h>

#include "base/unique_handle.h"

namespace quillet {

using CairoContextPtr = UniqueHandle<cairo_t, cairo_destroy>;
using CairoSurfacePtr = UniqueHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoFontFacePtr = UniqueHandle<cairo_font_face_t, cairo_font_face_destroy>;
using CairoPathPtr = UniqueHandle<cairo_path_t, cairo_path_destroy>;

}  // namespace quillet
