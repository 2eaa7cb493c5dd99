/*
 * Maps each row of coverage in place, then searches the finished values from both ends to grow a
 * box around the non-zero pixels. The threshold and inversion cases are chosen once, as one of
 * four row loops, and not again for each pixel.
 */
#include "engine/render/software/StencilMask.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// One loop per case, simple enough for the compiler to vectorise: masks are full-frame.
template <bool Threshold, bool Inverted>
void mapRow(unsigned char* row, int width, int threshold) {
    for (int x = 0; x < width; ++x) {
        unsigned value = row[x];
        if (Threshold) value = value > static_cast<unsigned>(threshold) ? 255u : 0u;
        if (Inverted) value = 255u - value;
        row[x] = static_cast<unsigned char>(value);
    }
}

}  // namespace

PixelBox finishStencilMask(unsigned char* pixels, int width, int height, int stride, int threshold, bool inverted) {
    const bool thresholded = threshold != kKeepCoverage;
    auto map = thresholded ? (inverted ? mapRow<true, true> : mapRow<true, false>)
                           : (inverted ? mapRow<false, true> : mapRow<false, false>);
    // Starts inside out, so the first lit row replaces every edge; with no lit pixel it stays
    // empty.
    PixelBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        unsigned char* row = pixels + static_cast<long>(y) * stride;
        map(row, width, threshold);
        auto lit = [](unsigned char value) { return value != 0; };
        unsigned char* first = std::find_if(row, row + width, lit);
        if (first == row + width) continue;
        // base() of the reverse hit is one past the last lit pixel: for 0 0 9 0 7 0, x0 becomes 2
        // and x1 becomes 5.
        const auto last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(first), lit);
        box.x0 = std::min(box.x0, static_cast<int>(first - row));
        box.x1 = std::max(box.x1, static_cast<int>(last.base() - row));
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    return box.empty() ? PixelBox{} : box;
}

}  // namespace engine
