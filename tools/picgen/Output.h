#pragma once
// Writes a drawn picture to its file: PNG with alpha, or JPEG (opaque, quality 92) when the path
// ends in ".jpg". Both writers are deterministic: no time stamps, fixed settings. False when the
// file cannot be written.

#include <cairo.h>

#include <string>

namespace picgen {

bool writePicture(cairo_surface_t* surface, const std::string& path);

}  // namespace picgen
