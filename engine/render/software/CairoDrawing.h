#pragma once
// The cairo renderer's single commands, each drawn onto one target. Internal to the renderer.
//
// A target is a cairo context on an image surface plus the matrix from target space (points,
// origin at the lower left, y up) to its pixels (top row first). Each call leaves the context's
// matrix, operator and source as they were not guaranteed: callers set what they need.

#include <cairo.h>

#include "engine/render/DrawList.h"
#include "engine/render/software/PictureStore.h"
#include "engine/render/software/ResampledPictures.h"

namespace engine {

struct CairoTarget {
    cairo_t* cr = nullptr;
    cairo_matrix_t base;  // target space to pixels
    int width = 0;
    int height = 0;
};

// The pixel matrix of a target `height` pixels high.
cairo_matrix_t targetBase(int height);

// CAIRO_OPERATOR_DEST when the blend leaves the target as it is.
cairo_operator_t operatorFor(BlendFunc blend);

// `source` is what the quad's texture samples (PictureStore::find); `op` how it lands.
// With `copies`, a scaled or turned quad drawn the same way again is blitted
// from its resampled copy (see ResampledPictures).
void drawQuad(const CairoTarget& target, const DrawQuad& quad, const PictureStore::Source& source, cairo_operator_t op,
              ResampledPictures* copies = nullptr);
void drawRect(const CairoTarget& target, const DrawRect& rect);
void drawText(const CairoTarget& target, const DrawText& text);

// Adds the command's box, mapped to pixels, to the current path as a polygon turning the same
// way whatever the transform, so that a path of many boxes fills (and clips) as their union.
// Commands without a box add nothing.
void addBoxToPath(const CairoTarget& target, const DrawCommand& command);

}  // namespace engine
