#pragma once
// The one table of every picture the generator draws: game path, pixel size and painter.
//
// To add a picture, add one line to the table in Catalog.cpp (a painter from Painters.h, or a
// lambda calling one with its own colours or caption). The extension decides the file format:
// ".jpg" is written as an opaque JPEG, anything else as PNG with alpha. Paths are relative to the
// generated resource root and must be unique.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace picgen {

// Draws the picture on a cleared w × h surface (origin top left, y down).
using Painter = std::function<void(cairo_t* cr, int w, int h)>;

struct Picture {
    std::string path;
    int width;
    int height;
    Painter paint;
};

const std::vector<Picture>& catalog();

}  // namespace picgen
