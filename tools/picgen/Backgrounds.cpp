// The two full-screen backgrounds (720 × 1280): a soft sky over meadow hills for play and the
// level map, and a brighter one with a rainbow and the six fruits for the welcome screen.

#include <array>
#include <cmath>
#include <initializer_list>

#include "Painters.h"

namespace picgen {
namespace {

// Adds circles to the path without painting, so that one fill can cover several clouds. At scale 1
// a cloud reaches from 52 left of x to 128 right of it, which matters when placing one near an
// edge.
void cloud(cairo_t* cr, double x, double y, double s) {
    const double puffs[][3] = {{0, 0, 34}, {38, -16, 42}, {80, 0, 34}, {40, 12, 36}, {-28, 10, 24}, {106, 12, 22}};
    for (const auto& p : puffs) circle(cr, x + p[0] * s, y + p[1] * s, p[2] * s);
}

// Lays down the blurred shadows of the whole group first, 10 lower, then the clouds, so no shadow
// falls on a neighbouring cloud.
void clouds(cairo_t* cr, std::initializer_list<std::array<double, 3>> where) {
    blurred(cr, 10, rgb(0x5a8ac8, 0.18), [&](cairo_t* c) {
        for (const auto& w : where) cloud(c, w[0], w[1] + 10, w[2]);
        fill(c, rgb(0xffffff));
    });
    withGlow(cr, 3, rgb(0xffffff, 0.6), [&](cairo_t* c) {
        for (const auto& w : where) cloud(c, w[0], w[1], w[2]);
        // The gradient spans the picture's 1280 rows rather than one cloud, so lower clouds come
        // out slightly bluer.
        fill(c, linear(0, 0, 0, 1280, {{0, rgb(0xffffff)}, {1, rgb(0xeaf4ff)}}));
    });
}

void hill(cairo_t* cr, int w, int h, double top, double amplitude, double phase, Color light, Color dark) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The crest adds two waves, the second with 0.4 of the height, so it strays up to 1.4
    // amplitudes from `top`: 985 with 22 stays between about 954 and 1016. A width of 720 is a
    // multiple of 8, so the last sample falls on the right edge.
    for (int x = 0; x <= w; x += 8)
        cairo_line_to(cr, x, top + amplitude * std::sin(x / 150.0 + phase) + amplitude * 0.4 * std::sin(x / 61.0 + phase * 2));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fill(cr, linear(0, top - amplitude, 0, h, {{0, light}, {1, dark}}), true);
    stroke(cr, shade(dark, -0.25), 2.5);
}

void flowers(cairo_t* cr, int w, int h, double top, unsigned seedValue) {
    // A fixed seed gives the same flowers on each build. Adding or reordering draws would move the
    // flowers that come after.
    Random random(seedValue);
    const Color petals[] = {rgb(0xffffff), rgb(0xffb3d6), rgb(0xfff08a), rgb(0xc9b3ff)};
    for (int i = 0; i < 46; ++i) {
        const double x = random.range(8, w - 8), y = random.range(top + 20, h - 8);
        const Color petal = petals[i % 4];
        // Five petals sit 72 degrees apart, 4 from the centre; the yellow middle is painted after
        // them to cover where they meet.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            circle(cr, x + 4 * std::cos(a), y + 4 * std::sin(a), 3.2);
        }
        fill(cr, petal);
        circle(cr, x, y, 2.4);
        fill(cr, rgb(0xffb020));
    }
}

// Painted back to front: the near hill covers the foot of the far one, and the flowers use the
// near hill's height. The heights are absolute, for a picture 1280 high.
void meadow(cairo_t* cr, int w, int h) {
    hill(cr, w, h, 985, 22, 0.6, rgb(0xb2e486), rgb(0x7cc457));
    hill(cr, w, h, 1075, 18, 2.1, rgb(0x82d05a), rgb(0x3e9a2e));
    flowers(cr, w, h, 1075, 90);
}

}  // namespace

void gameBackground(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, linear(0, 0, 0, h, {{0, rgb(0x4fb2f2)}, {0.4, rgb(0x9ad6ff)}, {0.72, rgb(0xd8f1ff)}, {1, rgb(0xeef9ff)}}));
    // The rectangle is laid again because the first fill used it up.
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, radial(110, 90, 0, 110, 90, 420, {{0, rgb(0xffffff, 0.55)}, {1, rgb(0xffffff, 0)}}));
    Random random(91);
    for (int i = 0; i < 16; ++i) {
        circle(cr, random.range(0, w), random.range(300, 1000), random.range(20, 70));
        fill(cr, rgb(0xffffff, 0.07));
    }
    clouds(cr, {{90, 230, 1.0}, {520, 150, 1.2}, {560, 520, 0.8}, {40, 700, 0.9}, {470, 860, 0.7}});
    meadow(cr, w, h);
}

void welcomeBackground(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, linear(0, 0, 0, h, {{0, rgb(0x5cbcff)}, {0.45, rgb(0xb8e6ff)}, {0.8, rgb(0xfff0d6)}, {1, rgb(0xfff6e6)}}));
    // Sun rays from behind the title area.
    for (int i = 0; i < 16; ++i) {
        // Rays are pi/16 wide and start pi/8 apart, so ray and gap are equally wide. The first
        // spans about 5.6 to 16.9 degrees and the last ends at about 354.4, which leaves the
        // horizontal in a gap.
        const double a0 = i * M_PI / 8 + M_PI / 32, a1 = a0 + M_PI / 16;  // no edge along the horizon
        cairo_move_to(cr, w / 2.0, 380);
        // Radius 1200 reaches past the farthest corner, about 970 away in a 720 by 1280 picture;
        // the light itself fades out at 900.
        cairo_arc(cr, w / 2.0, 380, 1200, a0, a1);
        cairo_close_path(cr);
    }
    fill(cr, radial(w / 2.0, 380, 40, w / 2.0, 380, 900, {{0, rgb(0xffffff, 0.3)}, {1, rgb(0xffffff, 0)}}));
    // A rainbow over the hills.
    const Color bands[] = {palette::kRed, palette::kOrange, palette::kYellow, palette::kGreen, palette::kBlue,
                           palette::kPurple};
    // Radii shrink by 22 from 560 to 450 while the stroke is 23 wide, so neighbours overlap by 1
    // and no sky shows between them. Even the smallest exceeds half of the 720 width, so the bow
    // leaves through the sides.
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2.0, 1150, 560 - i * 22, M_PI, 2 * M_PI);
        stroke(cr, withAlpha(bands[i], 0.55), 23);
    }
    clouds(cr, {{60, 160, 1.1}, {500, 250, 1.0}, {-10, 930, 1.2}, {560, 900, 1.0}});
    meadow(cr, w, h);
}

// The six fruits resting on the near hill, a picture of their own: the background stretches to
// the screen's shape, the fruits keep theirs.
void welcomeFruits(cairo_t* cr, int, int) {
    // Runs in parallel with `at`: entry i of both belongs together, and the loop's 6 must match
    // them.
    void (*fruits[])(cairo_t*, int, int) = {apple, banana, berryDrop, pear, grapes, orangeSlice};
    const double at[][2] = {{30, 30}, {142, 70}, {258, 35}, {372, 75}, {486, 32}, {598, 68}};
    for (int i = 0; i < 6; ++i) {
        // Save and restore undo the shift and scale, so that positions do not add up. A 76 unit
        // fruit becomes 114 wide, and the last ends at 598 + 114 = 712, within 720.
        cairo_save(cr);
        cairo_translate(cr, at[i][0], at[i][1]);
        cairo_scale(cr, 1.5, 1.5);
        fruits[i](cr, 76, 76);
        cairo_restore(cr);
    }
}

}  // namespace picgen
