#pragma once
// Owning handles for cairo objects: a handle destroys what it holds when it goes.

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace engine {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// The memory an image surface's pixels take.
inline size_t surfaceBytes(cairo_surface_t* surface) {
    return static_cast<size_t>(cairo_image_surface_get_stride(surface)) *
           static_cast<size_t>(cairo_image_surface_get_height(surface));
}

}  // namespace engine
