#pragma once
// Draws a DrawText command with cairo's own text support.
//
// Every font name is drawn with DejaVu Sans: the game's fonts are not on this machine, and one face
// keeps pictures the same everywhere. Lines sit 1.25 x fontSize apart, each line's glyphs centred
// in its height; a line wider than a box of positive width is condensed to the box's width rather
// than spilling out, since the engine sizes labels from estimated metrics. Invalid UTF-8 shows as
// U+FFFD. The caller's current transform must map the command's local box (y up) to the target.
// Render thread only.

#include <cairo.h>

#include "engine/render/DrawList.h"

namespace engine {

void paintText(cairo_t* cr, const DrawText& text);

}  // namespace engine
