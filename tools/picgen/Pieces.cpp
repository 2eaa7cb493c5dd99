// Pieces: the six fruits, the colour clearer, crates, seed and sprout, and the rings of bits they
// break into. Every piece is drawn in a 76 × 76 box (scaled when the box differs), body within
// about 62 pixels so its soft shadow stays inside.

#include <cmath>

#include "Painters.h"

namespace picgen {
namespace {

// A double, so w / kBox keeps its fraction: a 38 pixel box scales by 0.5, where integer division
// would give 0. Width and height scale separately, so a box that is not square stretches the
// piece.
constexpr double kBox = 76;
const Color kShadow = rgb(0x1c0b3a, 0.38);

// Scales a painter's 76 × 76 design to the w × h box it is given.
void toBox(cairo_t* cr, int w, int h) { cairo_scale(cr, w / kBox, h / kBox); }

// Draws a pointed leaf from base (x0, y0) to tip (x1, y1). The two points must differ, since the
// length is a divisor. `width` is how far the control points are pushed sideways, not the finished
// width: halfway along, the curve bulges by 0.375 × (1 + 0.8) = 0.675 of it, so width 8 gives
// about 5.4 on each side.
void leaf(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // The normal to the leaf's axis, scaled to `width`. The apple's leaf runs by (17, -6), length
    // about 18, so with width 5 the normal is about (1.7, 4.7), which points down the picture.
    // Swapping base and tip turns it round, and the light side with it.
    const double nx = -dy / len * width, ny = dx / len * width;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + dx * 0.3 + nx, y0 + dy * 0.3 + ny, x0 + dx * 0.75 + nx * 0.8, y0 + dy * 0.75 + ny * 0.8,
                   x1, y1);
    cairo_curve_to(cr, x0 + dx * 0.75 - nx * 0.8, y0 + dy * 0.75 - ny * 0.8, x0 + dx * 0.3 - nx, y0 + dy * 0.3 - ny,
                   x0, y0);
    cairo_close_path(cr);
    // The gradient runs across the leaf and is constant along it, so placing it at the base shades
    // the whole length. The path is kept for the outline that follows.
    fill(cr, linear(x0 + nx, y0 + ny, x0 - nx, y0 - ny, {{0, shade(palette::kLeaf, 0.35)}, {1, shade(palette::kLeaf, -0.2)}}),
         true);
    stroke(cr, shade(palette::kLeaf, -0.5), 1.4);
    cairo_move_to(cr, x0 + dx * 0.1, y0 + dy * 0.1);
    cairo_line_to(cr, x0 + dx * 0.8, y0 + dy * 0.8);
    stroke(cr, shade(palette::kLeaf, -0.35), 1);
}

// Both control points are the same (cx, cy), so the stem bends towards that point without reaching
// it. The path is kept after the 5 wide dark stroke and stroked again 3 wide, which leaves a dark
// rim of 1 on each side. It does not clear the path first, so callers must have used up their own.
void stem(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
    stroke(cr, shade(palette::kStem, -0.3), 5, true);
    stroke(cr, palette::kStem, 3);
}

// Fills the current path as a shaded body of `base` colour with an outline in its dark tint.
void body(cairo_t* cr, double cx, double cy, double radius, Color base) {
    // The centre and radius place the shading alone; the shape is whatever path the caller has
    // built. The fill has to keep that path, or the outline would have nothing to stroke. The
    // outline comes second because its inner half, 1.1 wide, lies over the fill.
    fill(cr, bodyShade(cx, cy, radius, base), true);
    stroke(cr, shade(base, -0.5), 2.2);
}

}  // namespace

// The scale set by toBox stays on cr after the return, here and in the other pieces, so a caller
// that goes on drawing with the same context should wrap the call in cairo_save and cairo_restore.
// The drawing itself goes through c, the context that withShadow passes in.
void apple(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    withShadow(cr, 0, 2.5, 3, kShadow, [](cairo_t* c) {
        // Flat x, y pairs in order round the outline, mirrored about x = 38: 50 pairs with 26, and
        // 63 with 13. The points at (38, 21) and (38, 65) lie further in than their neighbours and
        // make the dents at top and bottom.
        smoothClosed(c, {38, 21, 50, 14, 63, 22, 67, 40, 60, 60, 47, 68, 38, 65, 29, 68, 16, 60, 9, 40, 13, 22, 26, 14});
        body(c, 38, 42, 30, palette::kRed);
        gloss(c, 25, 30, 8, 5.5, 0.85);
        gloss(c, 56, 52, 3, 2, 0.35);
        // The stem starts at y 23, just below the top dent, so it must follow the body to look
        // planted in it. The leaf comes last and covers part of the stem.
        stem(c, 38, 23, 38, 14, 42, 6);
        leaf(c, 41, 13, 58, 7, 5);
    });
}

void banana(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = palette::kYellow, outline = rgb(0x8a5410);
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        // A plump crescent lying like a smile, stalk at the upper right.
        cairo_new_path(c);
        cairo_move_to(c, 8, 15);
        // The belly of the crescent. Control points pull a curve without lying on it: although the
        // second one is at y 82, outside the 76 box, the underside gets down to about y 60.
        cairo_curve_to(c, 2, 54, 44, 82, 68, 35);
        cairo_curve_to(c, 70, 30, 68, 25, 62, 26);
        // The inner edge, running back from the stalk to the tip. Its control points lie higher
        // than the belly's, and that difference gives the fruit its thickness.
        cairo_curve_to(c, 52, 44, 24, 46, 18, 15);
        cairo_curve_to(c, 17, 9, 9, 9, 8, 15);
        cairo_close_path(c);
        fill(c, linear(30, 26, 40, 66, {{0, shade(base, 0.55)}, {0.45, base}, {1, rgb(0xf0a818)}}), true);
        stroke(c, outline, 2.3);
        // The ridge along the fruit and its light side.
        cairo_move_to(c, 13, 22);
        cairo_curve_to(c, 14, 50, 44, 64, 64, 33);
        stroke(c, withAlpha(rgb(0xd08a10), 0.75), 1.7);
        cairo_move_to(c, 17, 25);
        cairo_curve_to(c, 22, 42, 40, 48, 56, 37);
        stroke(c, rgb(0xffffff, 0.55), 3);
        // Dark tip and the stalk end.
        circle(c, 11.5, 14, 3.2);
        fill(c, rgb(0x5a3a1a));
        cairo_move_to(c, 65, 29);
        cairo_line_to(c, 70, 20);
        stroke(c, rgb(0x6b4a1e), 6, true);
        stroke(c, rgb(0xa88440), 3);
    });
}

void berryDrop(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = palette::kBlue;
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 38, 7);
        // The left half mirrors the right, each x becoming 76 - x, so a change on one side needs
        // its twin on the other. The control points on either side of (63, 47) share its x and
        // those beside (38, 70) share its y, which keeps these joins smooth; the top at (38, 7)
        // stays a point.
        cairo_curve_to(c, 45, 20, 63, 30, 63, 47);
        cairo_curve_to(c, 63, 61, 52, 70, 38, 70);
        cairo_curve_to(c, 24, 70, 13, 61, 13, 47);
        cairo_curve_to(c, 13, 30, 31, 20, 38, 7);
        cairo_close_path(c);
        body(c, 38, 48, 27, base);
        // A curved streak of light down the left side and a spark.
        cairo_move_to(c, 24, 38);
        cairo_curve_to(c, 19, 46, 20, 56, 26, 61);
        stroke(c, rgb(0xffffff, 0.6), 4);
        gloss(c, 30, 33, 6, 4, 0.9);
        circle(c, 50, 58, 2.2);
        fill(c, rgb(0xffffff, 0.5));
    });
}

void pear(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = palette::kGreen;
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        smoothClosed(c, {38, 14, 46, 16, 50, 26, 54, 36, 63, 47, 62, 61, 50, 70, 38, 71, 26, 70, 14, 61, 13, 47,
                         22, 36, 26, 26, 30, 16});
        // The shading is centred at y 50, in the wide belly, rather than at the middle of the
        // whole outline, so the narrow neck falls towards the edge of the shading.
        body(c, 38, 50, 28, base);
        gloss(c, 27, 50, 5, 8, 0.7, 10);
        gloss(c, 33, 25, 3, 4, 0.6, 10);
        stem(c, 38, 16, 37, 10, 40, 4);
        leaf(c, 40, 9, 56, 12, 4.5);
    });
}

void grapes(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = palette::kPurple;
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        // Stem and leaf go first so that the grapes drawn later cover the stem's lower end.
        stem(c, 38, 20, 37, 12, 34, 5);
        leaf(c, 37, 12, 54, 7, 5);
        const double r = 10.2;
        // Rows of three, four, three and two, listed from top to bottom, so each lower row
        // overlaps the one above. Neighbours in a row are 15.5 to 16 apart while a grape is 20.4
        // across, so they overlap by more than 4 and leave no holes inside a row.
        const double grapesAt[][2] = {{22, 27}, {38, 25}, {54, 27}, {14.5, 40}, {30, 41}, {46, 41}, {61.5, 40},
                                      {22, 54}, {38, 55}, {54, 54}, {30, 66}, {46, 66}};
        for (const auto& g : grapesAt) {
            circle(c, g[0], g[1], r);
            fill(c, bodyShade(g[0], g[1], r, base), true);
            stroke(c, shade(base, -0.5), 1.8);
            gloss(c, g[0] - 3.5, g[1] - 3.8, 3.2, 2.2, 0.85);
        }
    });
}

void orangeSlice(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = palette::kOrange;
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        const double cx = 38, cy = 39;
        circle(c, cx, cy, 30);
        body(c, cx, cy, 30, base);
        circle(c, cx, cy, 25.5);
        fill(c, rgb(0xfff0cf));
        // Eight segments with pith between them.
        for (int i = 0; i < 8; ++i) {
            // Each segment gives up 0.07 radians on both sides of its 45 degrees. The first runs
            // from 0.07 to about 0.715, and at radius 22.5 the gap of 0.14 between neighbours is
            // about 3.2 wide, close to the ring of 3 left between the segments and radius 25.5.
            const double a0 = i * M_PI / 4 + 0.07, a1 = (i + 1) * M_PI / 4 - 0.07;
            cairo_new_path(c);
            // The tip sits 3.2 out along the segment's middle angle, which leaves pith round the
            // centre. Having a current point also makes cairo_arc draw the straight side to the
            // start of the arc, and closing the path adds the other side.
            cairo_move_to(c, cx + 3.2 * std::cos((a0 + a1) / 2), cy + 3.2 * std::sin((a0 + a1) / 2));
            cairo_arc(c, cx, cy, 22.5, a0, a1);
            cairo_close_path(c);
            fill(c, radial(cx, cy, 2, cx, cy, 23, {{0, rgb(0xffd27a)}, {0.6, rgb(0xffa63a)}, {1, rgb(0xff8a12)}}));
        }
        circle(c, cx, cy, 2.6);
        fill(c, rgb(0xfff0cf));
        gloss(c, 26, 26, 9, 5, 0.55);
        circle(c, cx, cy, 30);
        stroke(c, shade(base, -0.5), 2.2);
    });
}

void rainbowBall(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    withShadow(cr, 0, 2.5, 3, kShadow, [](cairo_t* c) {
        const double cx = 38, cy = 38, r = 30;
        const Color colors[] = {palette::kRed, palette::kOrange, palette::kYellow, palette::kGreen, palette::kBlue,
                                palette::kPurple};
        // Six swirled sectors: the sides bend the same way, so the ball looks as if it spins.
        cairo_save(c);
        circle(c, cx, cy, r);
        // The sectors below reach out to 1.3 r, which is 39, and the clip trims them to the ball's
        // radius of 30. Their outer arcs therefore need not meet the rim exactly.
        cairo_clip(c);
        for (int i = 0; i < 6; ++i) {
            // Sector 0 starts at the top, because of the quarter turn taken off, and the rest
            // follow clockwise since y grows downwards.
            const double a0 = i * M_PI / 3 - M_PI / 2, a1 = a0 + M_PI / 3;
            cairo_new_path(c);
            cairo_move_to(c, cx, cy);
            cairo_curve_to(c, cx + r * 0.6 * std::cos(a0 - 0.9), cy + r * 0.6 * std::sin(a0 - 0.9),
                           cx + r * 1.1 * std::cos(a0 - 0.3), cy + r * 1.1 * std::sin(a0 - 0.3),
                           cx + r * 1.3 * std::cos(a0), cy + r * 1.3 * std::sin(a0));
            cairo_arc(c, cx, cy, r * 1.3, a0, a1);
            // The way back uses the same offsets from a1 as the outward side used from a0, with
            // the control points in reverse order. One sector's end is thus the same curve as the
            // next one's start, and the colours meet without a gap.
            cairo_curve_to(c, cx + r * 1.1 * std::cos(a1 - 0.3), cy + r * 1.1 * std::sin(a1 - 0.3),
                           cx + r * 0.6 * std::cos(a1 - 0.9), cy + r * 0.6 * std::sin(a1 - 0.9), cx, cy);
            cairo_close_path(c);
            fill(c, shade(colors[i], 0.1));
        }
        // Round it off: light from the upper left, dark at the rim.
        circle(c, cx, cy, r);
        fill(c, radial(cx - 10, cy - 11, 2, cx, cy, r,
                       {{0, rgb(0xffffff, 0.75)}, {0.35, rgb(0xffffff, 0.15)}, {0.8, rgb(0x000000, 0.05)},
                        {1, rgb(0x1c0b3a, 0.35)}}));
        // The clip has to go before the rim is drawn: a 2.6 wide stroke on radius 30 reaches 31.3,
        // and its outer half would be cut off.
        cairo_restore(c);
        circle(c, cx, cy, r);
        stroke(c, rgb(0xffffff), 2.6, true);
        stroke(c, rgb(0x3a2358, 0.6), 0.9);
        gloss(c, 27, 26, 9, 5.5, 0.9);
        starPath(c, 57, 17, 7, 1.6, 4);
        fill(c, rgb(0xffffff, 0.95));
    });
}

void crate(cairo_t* cr, int w, int h, bool banded) {
    toBox(cr, w, h);
    const Color wood = banded ? shade(palette::kWood, -0.12) : palette::kWood;
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        const double x = 8, y = 7, s = 60;
        roundedRect(c, x, y, s, s, 7);
        fill(c, shade(palette::kWoodDark, -0.1), true);
        stroke(c, shade(palette::kWoodDark, -0.5), 2);
        // Three planks inside the frame.
        for (int i = 0; i < 3; ++i) {
            // Three planks of 14.7 make 44.1 against an opening of 44. The spare 0.1 at the right
            // disappears under the 1.5 wide line drawn round the opening later.
            const double px = x + 8 + i * 14.7;
            cairo_rectangle(c, px, y + 8, 14.7, s - 16);
            const Color plank = shade(wood, i == 1 ? 0.08 : -0.02 * i);
            fill(c, linear(px, 0, px + 14.7, 0, {{0, shade(plank, 0.15)}, {1, shade(plank, -0.1)}}));
            cairo_move_to(c, px + 4, y + 14);
            cairo_line_to(c, px + 5, y + s - 14);
            stroke(c, withAlpha(shade(plank, -0.35), 0.6), 1);
            // Seams belong between planks, so the first plank draws none; its left edge is the
            // frame's own.
            if (i > 0) {
                cairo_move_to(c, px, y + 8);
                cairo_line_to(c, px, y + s - 8);
                stroke(c, shade(palette::kWoodDark, -0.3), 1.2);
            }
        }
        // The diagonal brace and the frame's light edge.
        cairo_move_to(c, x + 10, y + s - 10);
        cairo_line_to(c, x + s - 10, y + 10);
        // The brace is a 9 wide dark stroke under a 6 wide light one, leaving 1.5 of outline on
        // each side. This stroke uses up the path, so the line is laid again for the second.
        stroke(c, shade(palette::kWoodDark, -0.45), 9);
        cairo_move_to(c, x + 10, y + s - 10);
        cairo_line_to(c, x + s - 10, y + 10);
        stroke(c, shade(wood, 0.05), 6);
        roundedRect(c, x + 1.5, y + 1.5, s - 3, s - 3, 6);
        stroke(c, withAlpha(shade(wood, 0.5), 0.7), 1.4);
        roundedRect(c, x + 8, y + 8, s - 16, s - 16, 1);
        stroke(c, shade(palette::kWoodDark, -0.45), 1.5);
        const double corners[][2] = {{x + 4, y + 4}, {x + s - 4, y + 4}, {x + 4, y + s - 4}, {x + s - 4, y + s - 4}};
        if (banded) {
            // The bands are centred at y 24 and 50 and run from x 7 to 69, 1 beyond the frame on
            // each side, so they seem to wrap round the crate. They come after the brace because
            // they lie over it.
            for (double by : {y + 17, y + s - 17}) {
                cairo_rectangle(c, x - 1, by - 5, s + 2, 10);
                fill(c, linear(0, by - 5, 0, by + 5, {{0, shade(palette::kSteel, 0.5)}, {0.5, palette::kSteel},
                                                        {1, shade(palette::kSteel, -0.45)}}),
                     true);
                stroke(c, shade(palette::kSteel, -0.6), 1.3);
                for (double bx : {x + 6, x + s / 2, x + s - 6}) {
                    circle(c, bx, by, 2);
                    fill(c, shade(palette::kSteel, 0.6), true);
                    stroke(c, shade(palette::kSteel, -0.6), 0.8);
                }
            }
        } else {
            for (const auto& p : corners) {
                circle(c, p[0], p[1], 1.8);
                fill(c, shade(palette::kSteel, 0.2));
            }
        }
    });
}

void seed(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    const Color base = rgb(0xa8682e);
    withShadow(cr, 0, 2.5, 3, kShadow, [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 38, 40);
        // The move comes before the turn, so the seed tilts by about 26 degrees round its own
        // middle at (38, 40). The other way round, the turn would also swing that middle about the
        // box's corner. From here to the restore, coordinates are relative to the seed.
        cairo_rotate(c, 0.45);
        cairo_new_path(c);
        cairo_move_to(c, 0, -29);
        cairo_curve_to(c, 17, -22, 22, 6, 16, 18);
        cairo_curve_to(c, 11, 28, -11, 28, -16, 18);
        cairo_curve_to(c, -22, 6, -17, -22, 0, -29);
        cairo_close_path(c);
        body(c, 0, 4, 26, base);
        cairo_move_to(c, 0, -23);
        cairo_curve_to(c, 5, -6, 5, 10, 0, 22);
        stroke(c, withAlpha(shade(base, 0.45), 0.8), 2);
        gloss(c, -8, -6, 4, 9, 0.6, 0);
        cairo_restore(c);
    });
}

void sprout(cairo_t* cr, int w, int h) {
    toBox(cr, w, h);
    withShadow(cr, 0, 2.5, 3, kShadow, [](cairo_t* c) {
        // A mound of soil with the shoot out of it.
        ellipse(c, 38, 60, 26, 10);
        fill(c, linear(0, 50, 0, 70, {{0, rgb(0x9b6a3c)}, {1, rgb(0x6b4422)}}), true);
        stroke(c, rgb(0x4a2c14), 2);
        // The shoot starts at y 56, inside the mound that spans y 50 to 70, so it has to be drawn
        // after the soil to appear to rise out of it.
        cairo_move_to(c, 38, 56);
        cairo_curve_to(c, 37, 44, 40, 36, 38, 26);
        stroke(c, shade(palette::kLeaf, -0.5), 6, true);
        stroke(c, shade(palette::kLeaf, 0.1), 3.5);
        leaf(c, 38, 30, 12, 16, 8);
        leaf(c, 38, 27, 64, 10, 8.5);
        // A small bud over the shoot's end and the bases of both leaves, hiding where they join.
        circle(c, 38, 26, 3.2);
        fill(c, shade(palette::kLeaf, 0.3));
    });
}

// ---- bursts ---------------------------------------------------------------------------------------

namespace {

// Bursts use a box of their own, 120 units wide with the centre at (60, 60), instead of the 76 of
// the pieces.
constexpr double kBurstBox = 120;

// A teardrop with its nose towards `angle` and its round back behind: the nose is 1.6 sizes from
// (x, y), the back one size. Everything is drawn in turned coordinates, so the highlight turns
// with the drop and is not fixed to the upper left of the picture.
void drop(cairo_t* c, double x, double y, double angle, double size, Color color) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_rotate(c, angle);
    cairo_new_path(c);
    cairo_move_to(c, size * 1.6, 0);
    cairo_curve_to(c, size * 0.8, -size * 0.9, -size, -size, -size, 0);
    cairo_curve_to(c, -size, size, size * 0.8, size * 0.9, size * 1.6, 0);
    cairo_close_path(c);
    fill(c, radial(-size * 0.3, -size * 0.3, 0.5, 0, 0, size * 1.4, {{0, shade(color, 0.5)}, {1, color}}), true);
    stroke(c, shade(color, -0.45), 1.2);
    circle(c, -size * 0.35, -size * 0.35, size * 0.3);
    fill(c, rgb(0xffffff, 0.7));
    cairo_restore(c);
}

// A lopsided triangle with its longest point towards `angle`; the unequal back corners keep it
// from looking regular. It adds to the current path without clearing it, so the caller must have
// filled or stroked what came before.
void shard(cairo_t* c, double x, double y, double angle, double size, Color color) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_rotate(c, angle);
    cairo_move_to(c, size, 0);
    cairo_line_to(c, -size * 0.6, -size * 0.6);
    cairo_line_to(c, -size * 0.4, size * 0.7);
    cairo_close_path(c);
    fill(c, shade(color, 0.25), true);
    stroke(c, shade(color, -0.4), 1);
    cairo_restore(c);
}

// Ten drops around the centre with shards and specks between them; `colorAt(i)` colours bit i.
template <typename ColorAt>
void dropRing(cairo_t* cr, int w, int h, unsigned seedValue, ColorAt colorAt) {
    cairo_scale(cr, w / kBurstBox, h / kBurstBox);
    Random random(seedValue);
    withGlow(cr, 4, rgb(0xffffff, 0.5), [&](cairo_t* c) {
        const double cx = 60, cy = 60;
        for (int i = 0; i < 10; ++i) {
            // Drops are 36 degrees apart and shift by at most 0.12 radians, about 7 degrees, so
            // neighbours keep their order and at least 22 degrees between them.
            const double a = i * 2 * M_PI / 10 + random.range(-0.12, 0.12);
            // The largest radius and size still fit: 47 + 1.6 × 7.5 = 59 from the centre, just
            // inside the half box of 60, before outline and glow.
            const double r = random.range(40, 47);
            drop(c, cx + r * std::cos(a), cy + r * std::sin(a), a, random.range(5, 7.5), colorAt(i));
            // Half a step on from this drop, so the shard at radius 33 and the speck at 53 fall in
            // the gap before the next drop, one inside the ring and one outside.
            const double b = a + M_PI / 10;
            // The shard takes the next bit's colour, so `colorAt` is asked for indexes 0 to 10,
            // one more than there are drops.
            shard(c, cx + 33 * std::cos(b), cy + 33 * std::sin(b), b + random.range(-0.6, 0.6), random.range(4, 6),
                  colorAt(i + 1));
            circle(c, cx + 53 * std::cos(b), cy + 53 * std::sin(b), random.range(1.5, 2.6));
            fill(c, shade(colorAt(i), 0.3));
        }
    });
}

}  // namespace

void juiceBurst(cairo_t* cr, int w, int h, Color color, unsigned seedValue) {
    dropRing(cr, w, h, seedValue, [&](int) { return color; });
}

void rainbowBurst(cairo_t* cr, int w, int h) {
    const Color colors[] = {palette::kRed, palette::kOrange, palette::kYellow, palette::kGreen, palette::kBlue,
                            palette::kPurple};
    // The modulo is needed because indexes run to 10 with six colours: the last shard gets 10 % 6
    // = 4, blue. The tenth drop is 9 % 6 = 3, green, and so differs from the red first drop where
    // the ring closes.
    dropRing(cr, w, h, 7, [&](int i) { return colors[i % 6]; });
}

void splinterBurst(cairo_t* cr, int w, int h, bool withBands) {
    cairo_scale(cr, w / kBurstBox, h / kBurstBox);
    // Each variant has its own seed, so the banded crate's bits are not just the plain ones
    // recoloured.
    Random random(withBands ? 21 : 20);
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        for (int i = 0; i < 14; ++i) {
            const double a = i * 2 * M_PI / 14 + random.range(-0.15, 0.15);
            const double r = random.range(34, 50);
            // Saved and restored for each bit; otherwise the moves and turns would pile up from
            // one splinter to the next.
            cairo_save(c);
            cairo_translate(c, 60 + r * std::cos(a), 60 + r * std::sin(a));
            cairo_rotate(c, a + random.range(-0.8, 0.8));
            // Bits 0, 3, 6, 9 and 12 become steel, five of the fourteen. They have a fixed
            // thickness and colour and skip those two random draws, so changing which bits are
            // bands also changes the random values of the bits after them.
            const bool band = withBands && i % 3 == 0;
            const double len = random.range(9, 15), thick = band ? 5 : random.range(3, 4.5);
            cairo_new_path(c);
            cairo_move_to(c, -len / 2, -thick / 2);
            cairo_line_to(c, len / 2, -thick / 3);
            cairo_line_to(c, len / 2 + 3, 0);
            cairo_line_to(c, len / 2, thick / 2);
            cairo_line_to(c, -len / 2, thick / 2);
            cairo_close_path(c);
            const Color color = band ? palette::kSteel : shade(palette::kWood, random.range(-0.1, 0.15));
            fill(c, color, true);
            stroke(c, shade(color, -0.55), 1.1);
            cairo_restore(c);
        }
    });
}

void huskBurst(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / kBurstBox, h / kBurstBox);
    Random random(30);
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * M_PI / 12 + random.range(-0.15, 0.15);
            const double r = random.range(36, 49);
            cairo_save(c);
            cairo_translate(c, 60 + r * std::cos(a), 60 + r * std::sin(a));
            cairo_rotate(c, a + random.range(-1, 1));
            ellipse(c, 0, 0, random.range(4, 6.5), random.range(2.2, 3.2));
            // The same brown as the seed piece uses, written out in both places; change them
            // together so the husks still match. Each husk then varies by up to 0.2 lighter or
            // darker.
            const Color color = shade(rgb(0xa8682e), random.range(-0.2, 0.2));
            fill(c, color, true);
            stroke(c, shade(color, -0.5), 1);
            cairo_restore(c);
        }
    });
}

void leafBurst(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / kBurstBox, h / kBurstBox);
    Random random(31);
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9 + random.range(-0.15, 0.15);
            const double r = random.range(36, 46);
            const double x = 60 + r * std::cos(a), y = 60 + r * std::sin(a);
            const double turn = a + random.range(-0.7, 0.7);
            // leaf takes two end points instead of an angle, so no transform is needed here. Going
            // 8 each way from the middle makes every leaf 16 long, and the turn of up to 0.7
            // radians, about 40 degrees, keeps the tips pointing roughly outwards.
            leaf(c, x - 8 * std::cos(turn), y - 8 * std::sin(turn), x + 8 * std::cos(turn), y + 8 * std::sin(turn), 4.5);
        }
    });
}

}  // namespace picgen
