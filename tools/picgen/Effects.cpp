// Light effects (glow, ring, sparkle, beam, rays, meteor), the four boosters and their icons, and
// the pictures of the celebration effects: ribbon banners, stars, coins, the gift box.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Painters.h"

namespace picgen {
namespace {

// A dark violet at 35 percent opacity, used for every withShadow call below, so that boosters,
// banners, coins and boxes sit on the same kind of shadow.
const Color kShadow = rgb(0x1c0b3a, 0.35);

// Darker and warmer, keeping the hue's character (a plain darkening turns yellow olive).
Color deep(Color c, double k) { return {c.r * (1 - 0.22 * k), c.g * (1 - 0.38 * k), c.b * (1 - 0.32 * k), c.a}; }

// Eased step from 0 at e0 to 1 at e1, flat at both ends. With edges 0.1 and 0.3, an x of 0.2 gives
// t = 0.5 and the result 0.5, while 0.15 gives about 0.16. The edges may be passed in falling
// order, which turns the step round, and lightBeam relies on that. They must differ, since their
// distance is the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

// ---- light ------------------------------------------------------------------------------------------

void softGlow(cairo_t* cr, int w, int h) {
    paintPixels(cr, w, h, [w, h](double x, double y) {
        // Each axis is measured in halves of its own side, so r is 1 at the middle of every edge
        // and the glow becomes an ellipse on a picture that is not square.
        const double r = std::hypot((x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0));
        // The cut at r = 1 is needed because the square would rise again outside: in a corner r *
        // r is 2, and (1 - 2) squared would give full opacity. Inside, the light falls smoothly,
        // for example to 0.5625 at half the radius.
        const double a = r >= 1 ? 0 : (1 - r * r) * (1 - r * r);
        return rgb(0xffffff, a);
    });
}

void thinRing(cairo_t* cr, int w, int h) {
    paintPixels(cr, w, h, [w, h](double x, double y) {
        // Distance is rescaled to a picture 120 wide, so the constants in the next line hold for
        // any size. Both axes use the width, which keeps the ring round.
        const double r = std::hypot(x - w / 2.0, y - h / 2.0) * 120.0 / w;
        // A bell curve centred on radius 51.5. Opacity drops to about 0.37 at 3.2 units to either
        // side and is below 0.001 at 60, so the ring fades out before it meets the picture's edge.
        const double a = std::exp(-std::pow((r - 51.5) / 3.2, 2));
        return rgb(0xffffff, a);
    });
}

void sparkle(cairo_t* cr, int w, int h) {
    // The shapes are laid out on a 40 × 40 design. This scale remains on the context afterwards,
    // as in the other scaled painters here, so a caller that draws more must save and restore
    // around the call.
    cairo_scale(cr, w / 40.0, h / 40.0);
    withGlow(cr, 3, rgb(0xffe680, 0.9), [](cairo_t* c) {
        starPath(c, 20, 20, 18.5, 3.2, 4);
        fill(c, radial(20, 20, 1, 20, 20, 18, {{0, rgb(0xffffff)}, {0.45, rgb(0xfffbe0)}, {1, rgb(0xffe070)}}));
        // A smaller four-pointed star turned by 45 puts its points halfway between the large ones,
        // which are 90 degrees apart.
        starPath(c, 20, 20, 9, 2, 4, 45);
        fill(c, rgb(0xffffff, 0.9));
    });
}

void lightBeam(cairo_t* cr, int w, int h) {
    paintPixels(cr, w, h, [w, h](double x, double y) {
        // Two ramps multiplied: one rises over the first 80 pixels, the other has its edges
        // reversed and falls over the last 80. At 720 wide the beam is at full strength from x =
        // 80 to 640, and at x = 40 the taper is 0.5. The 80 is in pixels and does not scale with
        // the width.
        const double taper = smoothstep(0, 80, x) * smoothstep(w, w - 80.0, x);
        // Distance from the middle line, divided by a thickness that grows from 0.35 at the tips
        // to 1 in the full part. The beam therefore gets thinner towards its ends as well as
        // fainter.
        const double v = std::fabs(y - h / 2.0) / (h / 2.0) / std::max(0.05, 0.35 + 0.65 * taper);
        const double core = std::exp(-std::pow(v / 0.2, 2));
        // Wider and weaker than the core. At the upper and lower edge (v = 1) it is down to about
        // 0.02, so no hard border shows.
        const double halo = std::exp(-std::pow(v / 0.55, 2)) * 0.65;
        Color c = mix(rgb(0xffc94a), rgb(0xffffff), core);
        // Taking the larger of the two, not their sum, keeps the opacity within 1 and lets the
        // halo take over where the core has died away.
        c.a = std::clamp(std::max(core, halo) * taper, 0.0, 1.0);
        return c;
    });
}

void lightRays(cairo_t* cr, int w, int h) {
    paintPixels(cr, w, h, [w, h](double x, double y) {
        const double dx = x - w / 2.0, dy = y - h / 2.0;
        const double r = std::hypot(dx, dy) / (w / 2.0);
        // The cosine peaks 12 times in a full turn, one ray every 30 degrees. Cubing narrows the
        // rays: halfway down a flank 0.5 becomes 0.125. The factor 12 must stay a whole number, or
        // a seam would appear on the left where atan2 jumps from pi to -pi.
        const double rays = std::pow(0.5 + 0.5 * std::cos(12 * std::atan2(dy, dx)), 3);
        // Between rays 0.2 of the light remains. The two steps clear the middle and fade the
        // outside, so at r = 0.4 a ray has opacity 0.9 and a gap 0.18, and from r = 1 outwards,
        // corners included, the picture is clear.
        const double a = (0.2 + 0.8 * rays) * smoothstep(0.1, 0.3, r) * (1 - smoothstep(0.5, 1.0, r)) * 0.9;
        return rgb(0xffe9a0, a);
    });
}

void meteorCore(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 48.0, h / 48.0);
    circle(cr, 24, 24, 23);
    // The last stop has zero opacity right at the circle's radius, so the disc ends without a
    // visible rim.
    fill(cr, radial(24, 24, 0, 24, 24, 23, {{0, rgb(0xfff6c0, 0.95)}, {0.35, rgb(0xffd24a, 0.55)}, {1, rgb(0xff9a00, 0)}}));
    withGlow(cr, 2.5, rgb(0xffffff, 0.9), [](cairo_t* c) {
        starPath(c, 24, 24, 19, 4, 4);
        fill(c, rgb(0xffffff));
        starPath(c, 24, 24, 10, 3, 4, 45);
        fill(c, rgb(0xfffbe0));
    });
}

// ---- boosters ----------------------------------------------------------------------------------------

void mallet(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 120.0, h / 60.0);
    withShadow(cr, 0, 2, 2, kShadow, [](cairo_t* c) {
        const Color wood = palette::kWood;
        roundedRect(c, 40, 24, 76, 12, 6);
        // The final true keeps the path after filling, which lets the stroke on the next line
        // outline the same shape without building it again. The other fill and stroke pairs here
        // work the same way.
        fill(c, linear(0, 24, 0, 36, {{0, shade(wood, 0.45)}, {1, shade(wood, -0.15)}}), true);
        stroke(c, shade(palette::kWoodDark, -0.4), 2);
        // Red grip tape at the end of the handle.
        cairo_save(c);
        roundedRect(c, 88, 23.5, 27, 13, 6);
        // Clipping with preserve leaves the grip's outline as the current path, so the fill can
        // use it straight away. The clip also trims the slanted lines below, which run beyond the
        // grip at top and bottom.
        cairo_clip_preserve(c);
        fill(c, linear(0, 23, 0, 37, {{0, rgb(0xff6b6b)}, {1, rgb(0xb52a2a)}}));
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(c, 86 + i * 6, 38);
            cairo_line_to(c, 92 + i * 6, 22);
        }
        stroke(c, rgb(0x7a1414, 0.7), 1.6);
        cairo_restore(c);
        // The outline is built again after the restore has lifted the clip. Stroked under the
        // clip, it would lose the outer half of its width.
        roundedRect(c, 88, 23.5, 27, 13, 6);
        stroke(c, rgb(0x5a0e0e), 1.6);
        // The head stands across the handle; its centre is 35 left of the picture's centre.
        roundedRect(c, 8, 6, 34, 48, 7);
        // The head spans x = 8 to 42 and is painted after the handle, which begins at 40, so the
        // joint is hidden under it.
        fill(c, linear(8, 0, 42, 0, {{0, shade(wood, -0.2)}, {0.4, shade(wood, 0.35)}, {1, shade(wood, -0.25)}}), true);
        stroke(c, shade(palette::kWoodDark, -0.45), 2.2);
        for (double y : {11.0, 43.0}) {
            cairo_rectangle(c, 8.5, y, 33, 6);
            fill(c, linear(8, 0, 42, 0, {{0, rgb(0x6b4a2a)}, {0.4, rgb(0xb08a5a)}, {1, rgb(0x5a3a1a)}}));
        }
        cairo_move_to(c, 16, 20);
        cairo_line_to(c, 16, 40);
        stroke(c, rgb(0xffffff, 0.45), 2.5);
    });
}

void shovel(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 120.0, h / 120.0);
    withShadow(cr, 0, 2.5, 2.5, kShadow, [](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 60, 60);
        // The turn is about (60, 60), where the origin was just moved, so the parts below can be
        // laid out upright around zero. The blade's tip at (0, 55) ends up near (21, 99).
        cairo_rotate(c, M_PI / 4);  // the local +y (the blade) points to the lower left
        // D grip and shaft.
        roundedRect(c, -11, -57, 22, 13, 5);
        // The same path is stroked twice, dark at 6.5 and then wood at 4, which leaves a dark rim
        // of 1.25 on either side of the grip's bar.
        stroke(c, shade(palette::kWoodDark, -0.4), 6.5, true);
        stroke(c, shade(palette::kWood, 0.2), 4);
        roundedRect(c, -4.5, -46, 9, 50, 4);
        fill(c, linear(-4.5, 0, 4.5, 0, {{0, shade(palette::kWood, 0.4)}, {1, shade(palette::kWood, -0.2)}}), true);
        stroke(c, shade(palette::kWoodDark, -0.4), 1.8);
        // Collar and blade.
        roundedRect(c, -6.5, -2, 13, 11, 2);
        fill(c, linear(-6, 0, 6, 0, {{0, rgb(0x8a96a2)}, {1, rgb(0x4a545e)}}), true);
        stroke(c, rgb(0x2a3038), 1.5);
        cairo_new_path(c);
        cairo_move_to(c, -17, 7);
        cairo_line_to(c, 17, 7);
        cairo_curve_to(c, 19, 30, 12, 44, 0, 55);
        cairo_curve_to(c, -12, 44, -19, 30, -17, 7);
        cairo_close_path(c);
        fill(c, linear(-17, 0, 17, 0, {{0, rgb(0xdfe6ec)}, {0.45, palette::kSteel}, {1, rgb(0x5d6873)}}), true);
        stroke(c, rgb(0x2a3038), 2);
        cairo_move_to(c, -9, 13);
        cairo_curve_to(c, -10, 26, -7, 36, -2, 44);
        stroke(c, rgb(0xffffff, 0.65), 2.5);
        cairo_restore(c);
    });
}

void missile(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 60.0, h / 140.0);
    // The flame at the top (the tail end).
    withGlow(cr, 4, rgb(0xff8a00, 0.9), [](cairo_t* c) {
        // Painted first, so the nozzle and the body cover the base of the flame. Its gradient runs
        // from orange at the tip to pale yellow beside the nozzle.
        cairo_move_to(c, 30, 2);
        cairo_curve_to(c, 37, 12, 42, 20, 40, 27);
        cairo_curve_to(c, 38, 33, 22, 33, 20, 27);
        cairo_curve_to(c, 18, 20, 23, 12, 30, 2);
        cairo_close_path(c);
        fill(c, linear(0, 2, 0, 32, {{0, rgb(0xff5a14, 0.9)}, {0.5, rgb(0xffb020)}, {1, rgb(0xfff6b0)}}));
    });
    withShadow(cr, 0, 2, 2.5, kShadow, [](cairo_t* c) {
        const Color red = rgb(0xe53935);
        // One outline serves both fins, with sign mirroring it about x = 30. For -1 the inner edge
        // is at 18 and the outer at 4, for +1 they are at 42 and 56. The body covers 17 to 43 and
        // is drawn afterwards, hiding the inner edges.
        auto fin = [c, red](double sign) {
            cairo_new_path(c);
            cairo_move_to(c, 30 + sign * 12, 40);
            cairo_line_to(c, 30 + sign * 26, 30);
            cairo_line_to(c, 30 + sign * 26, 52);
            cairo_line_to(c, 30 + sign * 12, 62);
            cairo_close_path(c);
            fill(c, linear(0, 30, 0, 62, {{0, shade(red, 0.3)}, {1, shade(red, -0.25)}}), true);
            stroke(c, shade(red, -0.6), 1.8);
        };
        fin(-1);
        fin(1);
        roundedRect(c, 21, 27, 18, 9, 2);
        fill(c, rgb(0x3a3f48), true);
        stroke(c, rgb(0x1a1d22), 1.2);
        // Body, pointing down.
        cairo_new_path(c);
        cairo_move_to(c, 17, 40);
        cairo_curve_to(c, 17, 35, 43, 35, 43, 40);
        cairo_line_to(c, 43, 106);
        cairo_curve_to(c, 43, 120, 34, 132, 30, 137);
        cairo_curve_to(c, 26, 132, 17, 120, 17, 106);
        cairo_close_path(c);
        fill(c, linear(17, 0, 43, 0, {{0, rgb(0xd9dee6)}, {0.35, rgb(0xffffff)}, {1, rgb(0x8c96a4)}}), true);
        stroke(c, rgb(0x3a3f48), 2);
        // Red nose and band, a window.
        cairo_save(c);
        cairo_new_path(c);
        // Follows the same points and curves as the lower end of the body from y = 106, so the red
        // nose fits its outline exactly. Change both together.
        cairo_move_to(c, 17, 106);
        cairo_line_to(c, 43, 106);
        cairo_curve_to(c, 43, 120, 34, 132, 30, 137);
        cairo_curve_to(c, 26, 132, 17, 120, 17, 106);
        cairo_close_path(c);
        fill(c, linear(17, 0, 43, 0, {{0, shade(red, 0.2)}, {0.35, shade(red, 0.45)}, {1, shade(red, -0.3)}}), true);
        stroke(c, shade(red, -0.6), 1.8);
        cairo_restore(c);
        cairo_rectangle(c, 17, 62, 26, 8);
        fill(c, linear(17, 0, 43, 0, {{0, shade(red, 0.2)}, {0.35, shade(red, 0.45)}, {1, shade(red, -0.3)}}));
        circle(c, 30, 86, 6);
        fill(c, radial(28, 84, 0.5, 30, 86, 6, {{0, rgb(0xd8f2ff)}, {1, rgb(0x2a7ad8)}}), true);
        stroke(c, rgb(0x3a3f48), 1.6);
    });
}

void magicBottle(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 100.0, h / 140.0);
    // Centre and radius of the round flask, shared by the liquid and the glass so that they stay
    // aligned.
    const double cx = 50, cy = 96, r = 36;
    // The glowing liquid first, with its glow, then the glass over it.
    withGlow(cr, 6, rgb(0xff5ad2, 0.85), [&](cairo_t* c) {
        cairo_save(c);
        // The liquid is clipped to a circle 3 units smaller than the flask, which keeps it within
        // the glass outline. The wavy shape that follows can then run across the full width.
        circle(c, cx, cy, r - 3);
        cairo_clip(c);
        cairo_new_path(c);
        cairo_move_to(c, 0, 84);
        cairo_curve_to(c, 30, 76, 60, 92, 100, 82);
        cairo_line_to(c, 100, 140);
        cairo_line_to(c, 0, 140);
        cairo_close_path(c);
        fill(c, linear(0, 78, 0, 132, {{0, rgb(0xff8ae2)}, {0.5, rgb(0xd53ad8)}, {1, rgb(0x7a1fc0)}}));
        // Only the first bubble spells out its type. The compiler deduces the list's element type
        // from it and converts the remaining braces, so that first spelling has to stay.
        for (const auto& b : {std::pair<double, double>{40, 104}, {58, 114}, {50, 94}, {34, 118}}) {
            circle(c, b.first, b.second, 3);
            stroke(c, rgb(0xffffff, 0.7), 1.2);
        }
        cairo_restore(c);
    });
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        // Glass: round flask and neck as one outline.
        cairo_new_path(c);
        cairo_move_to(c, 41, 36);
        cairo_line_to(c, 41, 61.5);
        // Runs from just left of the top, the long way round the bottom, to just right of the top.
        // The offset of 0.26 radians leaves an opening of about 18.5 units, which meets the neck's
        // sides at x = 41 and 59. cairo_arc with these angles would draw only the short piece
        // across the opening.
        cairo_arc_negative(c, cx, cy, r, -M_PI / 2 - 0.26, -M_PI / 2 + 0.26 - 2 * M_PI);
        cairo_line_to(c, 59, 36);
        cairo_close_path(c);
        fill(c, rgb(0xdcf0ff, 0.28), true);
        // A wide dark stroke and a narrow light one on the kept path give the glass a pale line
        // with dark borders.
        stroke(c, rgb(0x3a2a6a), 3.2, true);
        stroke(c, rgb(0xe8f6ff, 0.9), 1.4);
        cairo_move_to(c, 24, 86);
        cairo_curve_to(c, 20, 96, 22, 108, 28, 116);
        stroke(c, rgb(0xffffff, 0.75), 3.5);
        // Cork.
        roundedRect(c, 38, 16, 24, 22, 4);
        fill(c, linear(38, 0, 62, 0, {{0, rgb(0xc8925a)}, {0.4, rgb(0xe6b47c)}, {1, rgb(0x8a5a2a)}}), true);
        stroke(c, rgb(0x5a3a1a), 2);
        cairo_move_to(c, 42, 23);
        cairo_line_to(c, 58, 23);
        stroke(c, rgb(0x8a5a2a, 0.7), 1.2);
    });
    // These sparkles are drawn outside withShadow and so cast none. Each entry holds x, y and the
    // outer radius, and the inner radius is a quarter of that.
    for (const auto& s : {std::array<double, 3>{20, 30, 7}, {80, 44, 6}, {76, 16, 4.5}}) {
        starPath(cr, s[0], s[1], s[2], s[2] * 0.25, 4);
        fill(cr, rgb(0xfff4c0));
    }
}

void boosterIcon(cairo_t* cr, int w, int h, int kind) {
    cairo_translate(cr, w / 2.0, h / 2.0);
    // The smaller side sets the scale, so the icon keeps its proportions on a picture that is not
    // square, and the cases below can work in a 100 unit box centred on zero.
    const double s = std::min(w, h) / 100.0;
    cairo_scale(cr, s, s);
    switch (kind) {
        case 1:
            // As the last transform acts first, the mallet's centre (60, 30) goes to the origin,
            // is shrunk and is then turned. Passing 120 × 60, its design size, makes the painter's
            // own scale 1. At 0.8 its length of 120 takes 96 of the 100 units.
            cairo_rotate(cr, M_PI / 4);
            cairo_scale(cr, 0.8, 0.8);
            cairo_translate(cr, -60, -30);
            mallet(cr, 120, 60);
            break;
        case 2:
            // No turn here, because shovel already draws itself at 45 degrees.
            cairo_scale(cr, 0.86, 0.86);
            cairo_translate(cr, -60, -60);
            shovel(cr, 120, 120);
            break;
        case 3:
            // The missile is drawn pointing down, and the negative turn swings its nose to the
            // lower right.
            cairo_rotate(cr, -M_PI / 4);
            cairo_scale(cr, 0.68, 0.68);
            cairo_translate(cr, -30, -70);
            missile(cr, 60, 140);
            break;
        // The catalogue passes 4 for the bottle, but any number other than 1 to 3 ends up here
        // too.
        default:
            cairo_scale(cr, 0.68, 0.68);
            cairo_translate(cr, -50, -72);
            magicBottle(cr, 100, 140);
            break;
    }
}

// ---- celebration --------------------------------------------------------------------------------------

void ribbonBanner(cairo_t* cr, int w, int h, const std::string& text, Color color) {
    const double W = w, H = h;
    // The tails sit 0.18 of the height lower than the band. At a height of 100 the band covers 14
    // to 74 and the tails 32 to 92, so their lower parts show beneath it.
    const double bandTop = H * 0.14, bandBottom = H * 0.74, endTop = H * 0.32, endBottom = H * 0.92;
    withShadow(cr, 0, 3, 4, kShadow, [&](cairo_t* c) {
        // Three depths of the same colour set the parts apart. The factor given to deep must stay
        // below about 2.6, where 1 - 0.38 * k reaches zero and green would turn negative.
        const Color dark = deep(color, 1), darker = deep(color, 1.4), edge = deep(color, 2.1);
        // The two tails behind the band, cut in a V, and the folds joining them.
        for (int side = 0; side < 2; ++side) {
            // Offsets are multiplied by sign and counted from x0, so one description draws both
            // ends. At 460 wide the left tail covers 4 to 92 and the right one 368 to 456.
            const double sign = side == 0 ? 1 : -1, x0 = side == 0 ? 0 : W;
            cairo_new_path(c);
            cairo_move_to(c, x0 + sign * 4, endTop);
            cairo_line_to(c, x0 + sign * W * 0.2, endTop);
            cairo_line_to(c, x0 + sign * W * 0.2, endBottom);
            cairo_line_to(c, x0 + sign * 4, endBottom);
            cairo_line_to(c, x0 + sign * W * 0.07, (endTop + endBottom) / 2);
            cairo_close_path(c);
            fill(c, linear(0, endTop, 0, endBottom, {{0, dark}, {1, darker}}), true);
            stroke(c, edge, 2.5);
            cairo_new_path(c);
            // The fold is a triangle from the band's lower corner to the tail's inner edge. At 460
            // × 100 its corners are about (55, 74), (92, 92) and (92, 74).
            cairo_move_to(c, x0 + sign * W * 0.12, bandBottom);
            cairo_line_to(c, x0 + sign * W * 0.2, endBottom);
            cairo_line_to(c, x0 + sign * W * 0.2, bandBottom);
            cairo_close_path(c);
            fill(c, edge);
        }
        roundedRect(c, W * 0.12, bandTop, W * 0.76, bandBottom - bandTop, 10);
        fill(c, linear(0, bandTop, 0, bandBottom, {{0, shade(color, 0.45)}, {0.5, color}, {1, deep(color, 0.5)}}),
             true);
        stroke(c, edge, 3);
        roundedRect(c, W * 0.12 + 6, bandTop + 5, W * 0.76 - 12, (bandBottom - bandTop) * 0.42, 6);
        fill(c, rgb(0xffffff, 0.25));
        roundedRect(c, W * 0.12 + 5, bandTop + 5, W * 0.76 - 10, bandBottom - bandTop - 10, 6);
        stroke(c, withAlpha(shade(color, 0.6), 0.8), 1.5);
    });
    // The ribbon is already complete here, so an empty text yields a blank banner.
    if (text.empty()) return;
    CaptionStyle style;
    style.bottom = rgb(0xfff0b0);
    style.outline = deep(color, 2.3);
    // Outline and shadow grow with the height but have a lower limit. A height of 140 gives 8.4
    // and 4.2, while the limits take over at heights below about 67.
    style.outlineWidth = std::max(4.0, H * 0.06);
    style.shadowOffset = std::max(2.0, H * 0.03);
    // The width given for the text, 0.66 of the picture, is less than the band's 0.76, which
    // leaves a margin at either end.
    const double size = fitSize(cr, text, W * 0.66, (bandBottom - bandTop) * 0.62, H);
    caption(cr, text, size, W / 2, (bandTop + bandBottom) / 2, style);
}

void goldStar(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 120.0, h / 120.0);
    withShadow(cr, 0, 3, 3.5, kShadow, [](cairo_t* c) {
        // emptyStar uses the same centre, radii and rounding, so a gold star placed over an empty
        // one of equal size covers it exactly. Keep the numbers in both alike.
        starPath(c, 60, 63, 55, 25, 5, 0, 0.35);
        fill(c, linear(0, 8, 0, 116, {{0, rgb(0xfff27a)}, {0.5, rgb(0xffc21a)}, {1, rgb(0xf08a00)}}), true);
        stroke(c, rgb(0xa85a00), 3.5);
        starPath(c, 60, 63, 36, 17, 5, 0, 0.35);
        fill(c, rgb(0xffffff, 0.22));
        gloss(c, 44, 46, 12, 6, 0.7, -35);
    });
}

void emptyStar(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 120.0, h / 120.0);
    starPath(cr, 60, 63, 55, 25, 5, 0, 0.35);
    fill(cr, linear(0, 8, 0, 116, {{0, rgb(0x6a5a8a, 0.6)}, {1, rgb(0x3a2a5a, 0.7)}}), true);
    stroke(cr, rgb(0xffffff, 0.85), 4);
}

void coin(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 56.0, h / 56.0);
    withShadow(cr, 0, 1.5, 2, kShadow, [](cairo_t* c) {
        circle(c, 28, 27, 25);
        fill(c, linear(0, 2, 0, 52, {{0, rgb(0xffe680)}, {0.5, rgb(0xf5b521)}, {1, rgb(0xc77a06)}}), true);
        stroke(c, rgb(0x8a4e00), 2);
        circle(c, 28, 27, 19);
        // The gradient runs opposite to the one on the rim, darker at the top, which makes the
        // inner face look sunken.
        fill(c, linear(0, 8, 0, 46, {{0, rgb(0xffcf3a)}, {1, rgb(0xffe88a)}}), true);
        stroke(c, rgb(0xb06a00, 0.9), 1.5);
        starPath(c, 28, 28, 12, 5.5, 5, 0, 0.3);
        fill(c, linear(0, 16, 0, 40, {{0, rgb(0xe09400)}, {1, rgb(0xb86e00)}}), true);
        stroke(c, rgb(0xfff3b0, 0.8), 1);
        gloss(c, 19, 15, 8, 4, 0.7, -30);
    });
}

void giftBox(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 180.0, h / 150.0);
    const Color pink = rgb(0xff5c9a);
    withShadow(cr, 0, 3, 3, kShadow, [&](cairo_t* c) {
        roundedRect(c, 12, 6, 156, 138, 9);
        fill(c, linear(12, 0, 168, 0, {{0, shade(pink, -0.1)}, {0.35, shade(pink, 0.2)}, {1, shade(pink, -0.3)}}), true);
        stroke(c, shade(pink, -0.6), 3);
        Random random(70);
        for (int i = 0; i < 9; ++i) {
            // The ranges keep whole dots on the box: the largest radius of 5 reaches from x = 19
            // to 161, inside the sides at 12 and 168. The ribbon is painted later and covers dots
            // in the middle.
            circle(c, random.range(24, 156), random.range(20, 132), random.range(3, 5));
            fill(c, rgb(0xffffff, 0.3));
        }
        cairo_rectangle(c, 76, 7.5, 28, 135);
        fill(c, linear(76, 0, 104, 0, {{0, rgb(0xe0a010)}, {0.4, rgb(0xffe27a)}, {1, rgb(0xc88400)}}), true);
        stroke(c, rgb(0x8a5a00), 1.8);
        // A faint dark strip along the top edge, laid over the ribbon as well, shades the place
        // where a lid would sit.
        cairo_rectangle(c, 13.5, 8, 153, 12);
        fill(c, rgb(0x000000, 0.12));
    });
}

void giftLid(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 200.0, h / 60.0);
    const Color pink = rgb(0xff4d8e);
    withShadow(cr, 0, 2, 2, kShadow, [&](cairo_t* c) {
        roundedRect(c, 4, 26, 192, 31, 8);
        fill(c, linear(0, 26, 0, 57, {{0, shade(pink, 0.25)}, {1, shade(pink, -0.25)}}), true);
        stroke(c, shade(pink, -0.6), 3);
        cairo_rectangle(c, 86, 27, 28, 29);
        fill(c, linear(86, 0, 114, 0, {{0, rgb(0xe0a010)}, {0.4, rgb(0xffe27a)}, {1, rgb(0xc88400)}}));
        // The bow.
        for (int side = 0; side < 2; ++side) {
            cairo_save(c);
            cairo_translate(c, side == 0 ? 80 : 120, 17);
            // The turns are mirrored so that the outer ends of both loops droop.
            cairo_rotate(c, side == 0 ? -0.3 : 0.3);
            ellipse(c, 0, 0, 20, 11);
            fill(c, linear(0, -11, 0, 11, {{0, rgb(0xfff09a)}, {1, rgb(0xd89000)}}), true);
            stroke(c, rgb(0x8a5a00), 2.2);
            // The dark opening is shifted 4 units towards the knot on either side, hence the
            // change of sign.
            ellipse(c, side == 0 ? 4 : -4, 1, 8, 4);
            fill(c, rgb(0xb07000, 0.6));
            cairo_restore(c);
        }
        // The knot comes last because it hides the place where the two loops meet.
        circle(c, 100, 21, 8.5);
        fill(c, radial(97, 18, 1, 100, 21, 8.5, {{0, rgb(0xfff3b0)}, {1, rgb(0xd89000)}}), true);
        stroke(c, rgb(0x8a5a00), 2);
    });
}

void timeBubble(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 64.0, h / 64.0);
    circle(cr, 32, 32, 28);
    fill(cr, radial(32, 32, 6, 32, 32, 28, {{0, rgb(0xd8f2ff, 0.25)}, {0.8, rgb(0x8cd2ff, 0.5)}, {1, rgb(0x4aa8f0, 0.85)}}),
         true);
    stroke(cr, rgb(0xffffff, 0.95), 2);
    gloss(cr, 22, 19, 9, 5, 0.8, -35);
    CaptionStyle style;
    style.bottom = rgb(0xd8ecff);
    style.outline = rgb(0x0d2f78);
    style.outlineWidth = 4;
    style.shadowOffset = 1.5;
    // The label appears twice, once for measuring and once for drawing, and both must be changed
    // together or the size no longer fits the text.
    caption(cr, "+2", fitSize(cr, "+2", 34, 26, 40), 32, 34, style);
}

}  // namespace picgen
