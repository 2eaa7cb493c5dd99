#pragma once
// Turns picture files into cairo image surfaces (ARGB32, premultiplied alpha, top row first).
//
// The format is told by the bytes, not the file name: PNG through cairo, JPEG (baseline or
// progressive, grey or colour; opaque) through libjpeg. Anything else, or a damaged file, gives a
// null handle; nothing is logged here (the caller knows which picture it was).
// The placeholder is what a missing picture shows: a magenta and black checker, 8 pixels a square.
// Pure functions; any thread.

#include <cstddef>

#include "engine/render/software/CairoHandles.h"

namespace engine {

SurfacePtr decodePicture(const unsigned char* data, size_t length);

// 64 x 64; drawn with a repeating pattern so that it fills a box of any size.
SurfacePtr createPlaceholderSurface();

}  // namespace engine
