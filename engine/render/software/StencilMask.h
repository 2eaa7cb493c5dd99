#pragma once
// Turns the coverage a stencil drew into the mask its content is shown through.
//
// Works in place on an 8-bit alpha image (one byte a pixel, rows `stride` bytes apart). With a
// threshold (0..255) a pixel becomes 255 where its value is greater than the threshold and 0
// elsewhere; without one (kKeepCoverage) values are kept, so antialiased edges stay soft. Inverted
// swaps inside and outside (255 - value). Pure function; any thread.

namespace engine {

constexpr int kKeepCoverage = -1;

// The smallest rectangle of pixels holding every non-zero result, in pixels; empty when none is.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox finishStencilMask(unsigned char* pixels, int width, int height, int stride, int threshold, bool inverted);

}  // namespace engine
