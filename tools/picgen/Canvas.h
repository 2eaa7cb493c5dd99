#pragma once
// Drawing toolkit of the picture generator: colours, paths, gradients, soft shadows and glows,
// captions in the bundled bold face, and per-pixel fills for pictures whose edges must line up
// exactly with their neighbours.
//
// Units: pixels of the picture being drawn (one pixel per design point), origin top left, y down.
// Every painter receives a cleared (fully transparent) ARGB32 surface through its cairo context.
// Determinism: nothing here reads the clock, the environment or uninitialised memory; blurs use
// integer arithmetic, so the same build draws the same bytes.
//
// Sections: colours · paths · gradients · layers (shadow, glow, blur) · text · pixel fills.

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace picgen {

// ---- colours ------------------------------------------------------------------------------

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB.
Color rgb(unsigned hex, double alpha = 1);
Color mix(Color from, Color to, double t);
// t > 0 towards white, t < 0 towards black; alpha kept.
Color shade(Color c, double t);
Color withAlpha(Color c, double alpha);
void setColor(cairo_t* cr, Color c);

// ---- paths ----------------------------------------------------------------------------------

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips, the first one straight up at `rotationDeg` 0; `roundness` 0..1
// rounds the tips and the notches.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = 0,
              double roundness = 0);
// A closed smooth curve through the points (Catmull-Rom turned into Béziers).
void smoothClosed(cairo_t* cr, std::initializer_list<double> xy);

// ---- gradients ------------------------------------------------------------------------------

struct Stop {
    double offset;
    Color color;
};

using PatternPtr = std::unique_ptr<cairo_pattern_t, void (*)(cairo_pattern_t*)>;
PatternPtr linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
PatternPtr radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  std::initializer_list<Stop> stops);
// Fills the current path (kept when `preserve`).
void fill(cairo_t* cr, const PatternPtr& pattern, bool preserve = false);
void fill(cairo_t* cr, Color c, bool preserve = false);
void stroke(cairo_t* cr, Color c, double width, bool preserve = false);

// The shading every round body shares: a radial gradient lit from the upper left, from a light
// tint of `base` to a dark one at the rim.
PatternPtr bodyShade(double cx, double cy, double radius, Color base);
// A soft white highlight ellipse (the gloss of a round body).
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, double angleDeg = -30);

// ---- layers -----------------------------------------------------------------------------------

using Drawing = std::function<void(cairo_t*)>;

// Draws `draw` on a layer of the picture's size, then puts a blurred copy of the layer's
// coverage in `shadow` colour at (dx, dy) under it. `blur` is the blur radius in pixels.
void withShadow(cairo_t* cr, double dx, double dy, double blur, Color shadow, const Drawing& draw);
// A blurred copy of the layer's coverage in `glow` colour around it (no offset).
void withGlow(cairo_t* cr, double blur, Color glow, const Drawing& draw);
// Only the blurred coverage of `draw`, in `color`: soft clouds, halos.
void blurred(cairo_t* cr, double blur, Color color, const Drawing& draw);

// ---- text -----------------------------------------------------------------------------------

// Loads the bold face used for every caption and glyph; false when the file is not a font.
bool loadFont(const std::string& path);
// The bold face at `size` pixels, hinting off (so sizes scale smoothly and output is stable).
void useFont(cairo_t* cr, double size);

struct InkBox {
    double x = 0, y = 0, width = 0, height = 0;  // relative to the pen at the baseline
    double advance = 0;
};
InkBox measure(cairo_t* cr, const std::string& text, double size);
// The largest size (at most `maxSize`) at which `text` fits `maxWidth` × `maxHeight` of ink.
double fitSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double maxSize);

struct CaptionStyle {
    Color top = rgb(0xffffff);     // fill, top of the letters
    Color bottom = rgb(0xfff1c4);  // fill, bottom of the letters
    Color outline = rgb(0x6b3a1e);
    double outlineWidth = 4;       // full stroke width; half of it lies outside the letters
    double shadowOffset = 3;       // a dark copy below the letters; 0 for none
    Color shadow = rgb(0x000000, 0.35);
};
// Draws `text` centred on (cx, cy): its ink box across, and the height of a capital letter (so
// that descenders hang below and captions line up on their baseline) or, with `inkCentred`, its
// whole ink box up and down (for symbols such as '/' and '+').
void caption(cairo_t* cr, const std::string& text, double size, double cx, double cy, const CaptionStyle& style,
             bool inkCentred = false);

// ---- variation ------------------------------------------------------------------------------

// A small fixed-seed generator for scattered details (drops, shards, clouds): the same seed gives
// the same picture on every build.
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    // Uniform in [0, 1).
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned m_state;
};

// ---- pixel fills ----------------------------------------------------------------------------

// Sets every pixel of the w × h surface from `shade(x, y)` (x, y in pixels, continuous),
// averaged over 4 × 4 samples per pixel; straight (not premultiplied) colours in.
void paintPixels(cairo_t* cr, int w, int h, const std::function<Color(double x, double y)>& shade);

}  // namespace picgen
