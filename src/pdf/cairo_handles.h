// Owners of cairo drawing handles.
#pragma once

#include <cairo.h>

#include <memory>

namespace quillet {

struct CairoContextCloser {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextCloser>;

struct CairoSurfaceCloser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceCloser>;

struct CairoFontFaceCloser {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using CairoFontFacePtr = std::unique_ptr<cairo_font_face_t, CairoFontFaceCloser>;

}  // namespace quillet
