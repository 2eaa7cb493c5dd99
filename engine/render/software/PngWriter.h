#pragma once
// Writes a cairo image surface (ARGB32 or RGB24) as PNG, tuned for the run's screenshots: the
// fastest deflate (level 1) and no row filter, where cairo's default spends most of its time
// compressing (on a 720 x 1280 game frame about a quarter of cairo's time, for a file about a
// third larger). A picture written here reads back as it was (colours within one step where
// alpha is partial). Build-time pictures keep cairo's best compression.

#include <cairo.h>

#include <string>

namespace engine {

// False (nothing left at `path` but a partial file at worst) when the file cannot be written or
// the surface is of another format.
bool writeFastPng(cairo_surface_t* surface, const std::string& path);

}  // namespace engine
