// The board: cell backgrounds and frame pieces, goal tiles and their splashes, overlays over a
// piece and their broken bits, the special marks, action badges, the booster target highlight and
// the line of line mode. Cell pictures are 84 × 84 (a cell in the tiles' own units).

#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace picgen {
namespace {

constexpr double kCell = 84;
const Color kShadow = rgb(0x1c0b3a, 0.35);

// Has to run before any drawing: from then on coordinates are in the 84 unit cell whatever the
// picture's size, and line widths scale along. A 168 pixel picture gets a factor of 2.
void toCell(cairo_t* cr, int w, int h) { cairo_scale(cr, w / kCell, h / kCell); }

}  // namespace

void cellBackground(cairo_t* cr, int w, int h, Color color) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, linear(0, 0, w, h, {{0, shade(color, 0.25)}, {1, shade(color, -0.03)}}));
}

// Paints nothing, with the same signature as the painters that need no extra argument, so it can
// stand in a place that calls for one.
void clearPicture(cairo_t*, int, int) {}

// ---- frame ----------------------------------------------------------------------------------------

namespace {

// The band's look at `d` pixels out from the cells' edge: a dark rim on the cells, a white band
// fading to lavender, a violet line, then a soft shadow.
Color frameBand(double d) {
    const Color rim = rgb(0x4a2f86, 0.6), inner = rgb(0xffffff), outer = rgb(0xdcd0f5), line = rgb(0x7a58b8);
    if (d < 0) return {0, 0, 0, 0};
    if (d < 2) return rim;
    // Blends over the 7 pixels from 2 to 9, so d = 5.5 gives an even mix of white and lavender.
    if (d < 9) return mix(inner, outer, (d - 2) / 7);
    if (d < 11) return line;
    // Capped at 1, because the squared falloff would otherwise rise again beyond d = 17. The
    // shadow starts with alpha 0.3 at 11, has 0.075 at 14 and none from 17 on.
    const double t = std::min(1.0, (d - 11) / 6);
    return rgb(0x2a1850, 0.3 * (1 - t) * (1 - t));
}

}  // namespace

// The three pieces share one profile and differ in how they measure distance: an edge by y alone,
// an inner corner by the nearer axis, which gives a square bend, and an outer corner from the
// origin, which gives a quarter ring. Along x = 0 the outer corner's distance equals y, so it
// joins an edge without a step.
void framePiece(cairo_t* cr, int w, int h, Frame kind) {
    paintPixels(cr, w, h, [kind](double x, double y) {
        switch (kind) {
            case Frame::Edge: return frameBand(y);
            case Frame::InnerCorner: return frameBand(std::min(x, y));
            case Frame::OuterCorner: return frameBand(std::hypot(x, y));
        }
        // The switch has no default, so this gives a transparent pixel for a value outside the
        // listed kinds.
        return Color{0, 0, 0, 0};
    });
}

// ---- goal tiles -------------------------------------------------------------------------------------

void jelly(cairo_t* cr, int w, int h, bool thick) {
    toCell(cr, w, h);
    // The margin on each side, so thick jelly is 79 wide and thin jelly 75. The lights further
    // down are placed from it and shift along with the outline.
    const double inset = thick ? 2.5 : 4.5;
    const double s = kCell - 2 * inset;
    roundedRect(cr, inset, inset, s, s, 15);
    if (thick)
        fill(cr, linear(0, 0, 0, kCell, {{0, rgb(0xe0489e, 0.86)}, {1, rgb(0xa81f78, 0.9)}}), true);
    else
        fill(cr, linear(0, 0, 0, kCell, {{0, rgb(0xff9ccc, 0.62)}, {1, rgb(0xf0609f, 0.66)}}), true);
    stroke(cr, thick ? rgb(0x7d1257) : rgb(0xe0428f, 0.95), thick ? 3.2 : 2.4);
    // Drawn after the fill and outer rim, 6 further in, with a smaller corner radius so that the
    // two rims run roughly parallel.
    if (thick) {
        // The second layer shows as a second rim inside the first.
        roundedRect(cr, inset + 6, inset + 6, s - 12, s - 12, 10);
        stroke(cr, rgb(0xffc2e4, 0.85), 2.2);
    }
    // Wobbly light along the top and a few bubbles.
    cairo_move_to(cr, inset + 10, inset + 7);
    cairo_curve_to(cr, inset + 25, inset + 3.5, inset + 45, inset + 3.5, s - 6, inset + 8);
    stroke(cr, rgb(0xffffff, thick ? 0.75 : 0.65), 3.2);
    circle(cr, inset + 9, inset + 15, 2.6);
    fill(cr, rgb(0xffffff, 0.6));
    circle(cr, s - 8, s - 8, 2);
    fill(cr, rgb(0xffffff, 0.4));
    if (thick) {
        circle(cr, inset + 15, s - 10, 1.8);
        fill(cr, rgb(0xffffff, 0.45));
    }
}

namespace {

// Adds a closed wobbly shape to the path and leaves painting to the caller. Seven points go round
// the centre at 0.75 to 1.15 of `r`; the random source comes by reference, so the draws advance
// the caller's sequence.
void blob(cairo_t* cr, double x, double y, double r, Random& random) {
    constexpr int n = 7;
    cairo_new_sub_path(cr);
    double px[n], py[n];
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * M_PI / n, rr = r * random.range(0.75, 1.15);
        px[i] = x + rr * std::cos(a);
        py[i] = y + rr * std::sin(a);
    }
    // Starts midway between points 0 and 1 and bends round one point per segment to the next
    // midpoint. With the point as both controls, the curve crosses each midpoint along the line
    // joining its neighbours, so no corner shows.
    cairo_move_to(cr, (px[0] + px[1]) / 2, (py[0] + py[1]) / 2);
    // Runs to n inclusive: the last step wraps to point 0 and ends at the midpoint of points 0 and
    // 1, where the shape began.
    for (int i = 1; i <= n; ++i) {
        const int j = i % n, k = (i + 1) % n;
        cairo_curve_to(cr, px[j], py[j], px[j], py[j], (px[j] + px[k]) / 2, (py[j] + py[k]) / 2);
    }
    cairo_close_path(cr);
}

// Blobs scattered around the cell, bigger towards the middle ring.
void splash(cairo_t* cr, int w, int h, unsigned seedValue, Color color, Color outline) {
    toCell(cr, w, h);
    Random random(seedValue);
    for (int i = 0; i < 9; ++i) {
        // The nine directions lie 40 degrees apart and stray by at most 0.2 radians, about 11, so
        // neighbours cannot change places and the ring stays evenly filled.
        const double a = i * 2 * M_PI / 9 + random.range(-0.2, 0.2);
        const double r = random.range(18, 34);
        blob(cr, 42 + r * std::cos(a), 42 + r * std::sin(a), random.range(4, 8), random);
        fill(cr, color, true);
        stroke(cr, outline, 1.4);
        // Reuses `a` and `r` instead of drawing new ones, which keeps the highlight on its blob, 2
        // up and 2 left of the centre.
        circle(cr, 42 + r * std::cos(a) - 2, 42 + r * std::sin(a) - 2, 1.4);
        fill(cr, rgb(0xffffff, 0.6));
    }
}

}  // namespace

void jellySplash(cairo_t* cr, int w, int h, bool thick) {
    // The two kinds have their own seeds, so they differ in layout as well as in colour.
    splash(cr, w, h, thick ? 41 : 40, thick ? rgb(0xc8308a, 0.9) : rgb(0xff8cc4, 0.8),
           thick ? rgb(0x7d1257) : rgb(0xe0428f));
}

void carpet(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    roundedRect(cr, 3, 3, kCell - 6, kCell - 6, 7);
    fill(cr, linear(0, 0, 0, kCell, {{0, rgb(0xe04444)}, {1, rgb(0xa81d2b)}}), true);
    stroke(cr, rgb(0x6e0f1a), 2);
    // Shared by the border, the diamond's edge, its centre and the studs. It spans the whole cell,
    // so each part takes the tone of its place. It has to be set as the source again after a fill
    // or stroke with another colour.
    const auto gold = linear(0, 0, kCell, kCell, {{0, rgb(0xfff0a0)}, {0.5, palette::kGold}, {1, rgb(0xc88a10)}});
    roundedRect(cr, 8, 8, kCell - 16, kCell - 16, 4);
    cairo_set_source(cr, gold.get());
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A diamond in the middle and studs in the corners.
    cairo_move_to(cr, 42, 20);
    cairo_line_to(cr, 64, 42);
    cairo_line_to(cr, 42, 64);
    cairo_line_to(cr, 20, 42);
    cairo_close_path(cr);
    // Keeps the path, so that the gold stroke below can follow the same diamond.
    fill(cr, rgb(0x8e1624), true);
    cairo_set_source(cr, gold.get());
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circle(cr, 42, 42, 4);
    cairo_set_source(cr, gold.get());
    cairo_fill(cr);
    // The two loops pair 16 and 68 both ways, which gives one stud per corner, 16 in from the
    // nearest edges.
    for (double x : {16.0, 68.0})
        for (double y : {16.0, 68.0}) {
            circle(cr, x, y, 2.4);
            cairo_set_source(cr, gold.get());
            cairo_fill(cr);
        }
    cairo_move_to(cr, 12, 6.5);
    cairo_line_to(cr, kCell - 12, 6.5);
    stroke(cr, rgb(0xffffff, 0.35), 1.5);
}

void carpetScraps(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    Random random(42);
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9 + random.range(-0.2, 0.2), r = random.range(18, 33);
        // Without the save and restore, shifts and turns would pile up and the next scrap would
        // start from this one's place.
        cairo_save(cr);
        cairo_translate(cr, 42 + r * std::cos(a), 42 + r * std::sin(a));
        cairo_rotate(cr, random.range(0, M_PI));
        const double sw = random.range(7, 12), sh = random.range(5, 8);
        cairo_rectangle(cr, -sw / 2, -sh / 2, sw, sh);
        fill(cr, rgb(0xc8323a), true);
        stroke(cr, rgb(0x6e0f1a), 1.2);
        // Drawn in the scrap's own turned coordinates, 1.5 inside its upper edge, so the gold line
        // follows the scrap at any angle and width.
        cairo_move_to(cr, -sw / 2, -sh / 2 + 1.5);
        cairo_line_to(cr, sw / 2, -sh / 2 + 1.5);
        stroke(cr, palette::kGold, 1.6);
        cairo_restore(cr);
    }
}

void honey(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    roundedRect(cr, 3.5, 3.5, kCell - 7, kCell - 7, 13);
    fill(cr, linear(0, 0, 0, kCell, {{0, rgb(0xffc94a, 0.84)}, {1, rgb(0xe88a0c, 0.88)}}), true);
    stroke(cr, rgb(0xa85e00), 2.4);
    // Drips hanging from the top edge.
    const double drips[][3] = {{20, 20, 4.5}, {44, 27, 5.5}, {64, 17, 4}};
    for (const auto& d : drips) {
        cairo_new_path(cr);
        cairo_move_to(cr, d[0] - d[2] - 3, 4);
        cairo_curve_to(cr, d[0] - d[2], 8, d[0] - d[2], d[1] - d[2], d[0] - d[2], d[1]);
        // Goes from pi to 0 by falling angles, through pi/2, which points down because y grows
        // downwards. The plain arc would go over the top and turn the drip's end inwards.
        cairo_arc_negative(cr, d[0], d[1], d[2], M_PI, 0);
        cairo_curve_to(cr, d[0] + d[2], d[1] - d[2], d[0] + d[2], 8, d[0] + d[2] + 3, 4);
        cairo_close_path(cr);
        fill(cr, rgb(0xd87a00, 0.75));
        circle(cr, d[0] - d[2] * 0.35, d[1] - d[2] * 0.1, d[2] * 0.35);
        fill(cr, rgb(0xffffff, 0.55));
    }
    cairo_move_to(cr, 12, 8);
    cairo_curve_to(cr, 30, 6, 50, 6, 72, 8);
    stroke(cr, rgb(0xfff3c0, 0.8), 2.6);
    gloss(cr, 20, 62, 8, 3.5, 0.4, -10);
}

// Shares the jelly's scatter with a seed of its own, so the honey drops fall differently.
void honeyDrops(cairo_t* cr, int w, int h) {
    splash(cr, w, h, 43, rgb(0xf5a623, 0.9), rgb(0xa85e00));
}

// ---- overlays ---------------------------------------------------------------------------------------

namespace {

// One steel chain link lying along `angle`: open ellipses, every other one seen edge-on.
void chainLink(cairo_t* cr, double x, double y, double angle, bool edgeOn) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The link is built round the origin, so the translate and rotate above place it. Both views
    // share the strokes below.
    if (edgeOn) {
        cairo_move_to(cr, -6, 0);
        cairo_line_to(cr, 6, 0);
    } else {
        ellipse(cr, 0, 0, 7, 4);
    }
    // Three strokes over one path, from wide to narrow: 5.4 under 3.2 leaves a dark rim of 1.1 on
    // both sides, and the thin light line goes on top. The first two pass true to keep the path
    // for the next.
    stroke(cr, rgb(0x333d48), 5.4, true);
    stroke(cr, palette::kSteel, 3.2, true);
    stroke(cr, rgb(0xe8eef4, 0.8), 1);
    cairo_restore(cr);
}

}  // namespace

// (cx, cy) is the middle of the body's top edge, not of the whole lock: before scaling, the body
// reaches 23 below it and 15 to both sides, the shackle's arc 13 above. `s` scales the line widths
// too.
void padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -4, 9, M_PI, 0);
    cairo_line_to(cr, 9, 2);
    stroke(cr, rgb(0x333d48), 6.5, false);
    cairo_new_path(cr);
    cairo_move_to(cr, -9, 2);
    cairo_arc(cr, 0, -4, 9, M_PI, 0);
    cairo_line_to(cr, 9, 2);
    stroke(cr, palette::kSteel, 4);
    // Painted after the shackle, whose legs end at y = 2, so the body hides their ends.
    roundedRect(cr, -15, 0, 30, 23, 5);
    fill(cr, linear(0, 0, 0, 23, {{0, rgb(0xffe27a)}, {0.5, rgb(0xf5b82e)}, {1, rgb(0xc77d0a)}}), true);
    stroke(cr, rgb(0x7a4a00), 2);
    circle(cr, 0, 9, 3.4);
    fill(cr, rgb(0x4a2c00));
    cairo_move_to(cr, 0, 10);
    cairo_line_to(cr, 0, 16);
    stroke(cr, rgb(0x4a2c00), 2.6);
    cairo_move_to(cr, -11, 3.5);
    cairo_line_to(cr, 11, 3.5);
    stroke(cr, rgb(0xffffff, 0.55), 1.4);
    cairo_restore(cr);
}

void lockChains(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    // Chains along the diagonals with a gap round the middle, so the piece's face stays in view;
    // the padlock hangs in the lower left corner (an action badge takes the lower right).
    withShadow(cr, 0, 2, 2.5, kShadow, [](cairo_t* c) {
        for (int diagonal = 0; diagonal < 2; ++diagonal) {
            const double angle = diagonal == 0 ? M_PI / 4 : -M_PI / 4;
            for (int i = 0; i < 9; ++i) {
                // Leaves out the links at 33.5, 42 and 50.5 and so opens the gap round the centre;
                // the remaining ones run from 8 to 25 and from 59 to 76.
                if (i >= 3 && i <= 5) continue;
                const double t = 8 + i * 8.5;
                // The second diagonal mirrors y, so it runs from lower left to upper right, and
                // its angle is negative to match. Odd links are the edge-on ones.
                chainLink(c, t, diagonal == 0 ? t : kCell - t, angle, i % 2 == 1);
            }
        }
        padlock(c, 21, 63, 0.78);
    });
}

void brokenChains(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    Random random(50);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 2 * M_PI / 8 + random.range(-0.3, 0.3), r = random.range(18, 32);
        const double x = 42 + r * std::cos(a), y = 42 + r * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, random.range(0, M_PI));
        cairo_new_path(cr);
        // Leaves 1.2 radians open, about 69 degrees, so the ring reads as a snapped link; the turn
        // before it points the gap in a random direction.
        cairo_arc(cr, 0, 0, 5.5, 0.6, 2 * M_PI - 0.6);
        stroke(cr, rgb(0x333d48), 5, true);
        stroke(cr, palette::kSteel, 3);
        cairo_restore(cr);
    }
    // Painted last, so the lock lies on top of the links scattered round it.
    padlock(cr, 42, 44, 0.6);
}

void ropeNet(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    // Thin ropes in a wide square mesh tied to four pegs: the piece shows through every hole.
    withShadow(cr, 0, 1.5, 1.5, kShadow, [](cairo_t* c) {
        // Three equal gaps between 7 and 77 make four ropes each way, about 23.3 apart.
        const double lo = 7, hi = kCell - 7, step = (hi - lo) / 3;
        // The whole mesh is stroked dark first and light second. Rope by rope, the dark edge of a
        // later rope would cut across the light core of an earlier one at the crossings.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= 3; ++i) {
                const double o = lo + i * step;
                // Each rope sags a little between the pegs.
                const double sag = (i == 0 || i == 3) ? 0 : 2.5;
                cairo_move_to(c, lo, o);
                // Both control points are shifted by `sag` while the ends stay put, so the rope's
                // middle moves by three quarters of it, about 1.9, and the rope still meets the
                // outer knots.
                cairo_curve_to(c, lo + step, o + sag, hi - step, o + sag, hi, o);
                cairo_move_to(c, o, lo);
                cairo_curve_to(c, o + sag, lo + step, o + sag, hi - step, o, hi);
            }
            if (pass == 0)
                stroke(c, rgb(0x4a2e12, 0.95), 3.4);
            else
                stroke(c, rgb(0xf3e2b8), 1.6);
        }
        for (int i = 0; i <= 3; ++i)
            for (int j = 0; j <= 3; ++j) {
                // True for the four corners of the 4 by 4 grid, which get the larger grey pegs;
                // the other twelve crossings are small rope knots.
                const bool corner = (i == 0 || i == 3) && (j == 0 || j == 3);
                circle(c, lo + i * step, lo + j * step, corner ? 4.6 : 2.4);
                fill(c, corner ? rgb(0xb9c2cc) : rgb(0xe2c48e), true);
                stroke(c, rgb(0x4a2e12), corner ? 1.6 : 1.1);
            }
    });
}

void tornNet(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    Random random(51);
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9 + random.range(-0.3, 0.3), r = random.range(16, 33);
        cairo_save(cr);
        cairo_translate(cr, 42 + r * std::cos(a), 42 + r * std::sin(a));
        cairo_rotate(cr, random.range(0, M_PI));
        // Three arms meet at the origin, two going up and one down. They form one path, so each
        // stroke covers them together, and the knot is painted last over the join.
        cairo_move_to(cr, -7, -5);
        cairo_line_to(cr, 0, 0);
        cairo_line_to(cr, 7, -5);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, 7);
        stroke(cr, rgb(0x6b4520), 4, true);
        stroke(cr, rgb(0xe2c48e), 2.2);
        circle(cr, 0, 0, 2.4);
        fill(cr, rgb(0xd1ad6c));
        cairo_restore(cr);
    }
}

void ice(cairo_t* cr, int w, int h, bool thick) {
    toCell(cr, w, h);
    // Frost gathers at the edges and stays clear in the middle, so the piece's colour shows through
    // both kinds; thick ice has the heavier rim, the cracks and a second bevel.
    roundedRect(cr, 2.5, 2.5, kCell - 5, kCell - 5, 11);
    // Alpha at the rim and in the middle; the stop at 0.65 takes their mean. Thick ice goes from
    // 0.22 through 0.5 to 0.78, thin ice from 0.08 through 0.29 to 0.5.
    const double edge = thick ? 0.78 : 0.5, middle = thick ? 0.22 : 0.08;
    fill(cr, radial(42, 42, 14, 42, 42, 46,
                    {{0, rgb(0xeaf8ff, middle)}, {0.65, rgb(0xd2eefc, (middle + edge) / 2)}, {1, rgb(0xbfe4fa, edge)}}),
         true);
    stroke(cr, rgb(0x5fa4d6), thick ? 3.4 : 2.4);
    roundedRect(cr, 5, 5, kCell - 10, kCell - 10, 9);
    stroke(cr, rgb(0xffffff, 0.95), thick ? 2.4 : 1.6);
    if (thick) {
        roundedRect(cr, 9, 9, kCell - 18, kCell - 18, 7);
        stroke(cr, rgb(0xffffff, 0.45), 1.4);
        // A forked crack at the upper right and a second one at the lower left; the separate moves
        // leave them in one path, so a single stroke paints both.
        cairo_move_to(cr, 58, 8);
        cairo_line_to(cr, 62, 22);
        cairo_line_to(cr, 74, 28);
        cairo_move_to(cr, 62, 22);
        cairo_line_to(cr, 56, 30);
        cairo_move_to(cr, 8, 58);
        cairo_line_to(cr, 22, 62);
        cairo_line_to(cr, 26, 76);
        stroke(cr, rgb(0xffffff, 0.95), 1.6);
    }
    // Glints across the upper left.
    cairo_move_to(cr, 11, 28);
    cairo_line_to(cr, 28, 11);
    stroke(cr, rgb(0xffffff, 0.95), thick ? 4.5 : 3.5);
    cairo_move_to(cr, 12, 40);
    cairo_line_to(cr, 40, 12);
    stroke(cr, rgb(0xffffff, thick ? 0.7 : 0.5), 2);
    cairo_move_to(cr, 56, 74);
    cairo_line_to(cr, 74, 56);
    stroke(cr, rgb(0xffffff, 0.6), 2.4);
}

void iceShards(cairo_t* cr, int w, int h, bool thick) {
    toCell(cr, w, h);
    // The seed depends on the thickness, so breaking thick and thin ice scatters the shards
    // differently.
    Random random(thick ? 53 : 52);
    for (int i = 0; i < 11; ++i) {
        const double a = i * 2 * M_PI / 11 + random.range(-0.2, 0.2), r = random.range(16, 34);
        cairo_save(cr);
        cairo_translate(cr, 42 + r * std::cos(a), 42 + r * std::sin(a));
        cairo_rotate(cr, random.range(0, 2 * M_PI));
        const double s = random.range(5, 9);
        // A lopsided triangle around the origin, so the rotation turns it in place and `s`, 5 to
        // 9, sets its size and that of the glint inside.
        cairo_move_to(cr, s, 0);
        cairo_line_to(cr, -s * 0.5, -s * 0.7);
        cairo_line_to(cr, -s * 0.7, s * 0.5);
        cairo_close_path(cr);
        fill(cr, thick ? rgb(0xe8f6ff, 0.92) : rgb(0xc8ebff, 0.7), true);
        stroke(cr, rgb(0x7fb8e0), 1.2);
        cairo_move_to(cr, -s * 0.3, -s * 0.3);
        cairo_line_to(cr, s * 0.5, 0);
        stroke(cr, rgb(0xffffff, 0.9), 1);
        cairo_restore(cr);
    }
}

void basketRim(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    // A basket the piece sits in: a woven front over its lower third and a handle arching over
    // the top, leaving the piece's face in view.
    withShadow(cr, 0, 2, 2.5, kShadow, [](cairo_t* c) {
        cairo_new_path(c);
        cairo_arc(c, 42, 50, 33, M_PI, 2 * M_PI);
        stroke(c, rgb(0x5e3a12), 7.5, true);
        stroke(c, rgb(0xd9a456), 4.6, true);
        stroke(c, rgb(0xffe2a8, 0.7), 1.4);
        // Lays the outline of the front anew for the fill, the clip and the final stroke, because
        // fill and clip use the path up.
        auto front = [c]() {
            cairo_new_path(c);
            cairo_move_to(c, 4, 52);
            cairo_line_to(c, 80, 52);
            cairo_line_to(c, 72, 81);
            cairo_line_to(c, 12, 81);
            cairo_close_path(c);
        };
        front();
        fill(c, linear(0, 52, 0, 81, {{0, rgb(0xecbd70)}, {1, rgb(0xa86e2c)}}));
        cairo_save(c);
        front();
        // Rows of weave run past the slanted sides and are cut off here. The restore after their
        // stroke lifts the clip, or the outline and the rim would be cut as well.
        cairo_clip(c);
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 5; ++j) {
                // Odd rows are shifted by 3.1, half the 6.2 spacing, so the arcs interlock like
                // bricks.
                const double x = i * 6.2 + 1 + (j % 2) * 3.1, y = 52 + j * 6;
                cairo_move_to(c, x, y + 3);
                cairo_curve_to(c, x + 1.5, y, x + 3.5, y, x + 5, y + 3);
            }
        stroke(c, rgb(0x6e4216, 0.8), 1.5);
        cairo_restore(c);
        front();
        stroke(c, rgb(0x5e3a12), 2.4);
        // Comes last because it covers both the front's upper edge at y = 52 and the handle's ends
        // at y = 50.
        roundedRect(c, 2, 48, 80, 8, 4);
        fill(c, linear(0, 48, 0, 56, {{0, rgb(0xf0c27a)}, {1, rgb(0xb57a34)}}), true);
        stroke(c, rgb(0x5e3a12), 2.2);
    });
}

void wickerBits(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    Random random(54);
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10 + random.range(-0.2, 0.2), r = random.range(18, 34);
        cairo_save(cr);
        cairo_translate(cr, 42 + r * std::cos(a), 42 + r * std::sin(a));
        cairo_rotate(cr, random.range(0, M_PI));
        const double len = random.range(8, 14);
        cairo_move_to(cr, -len / 2, 0);
        // The control points lie on opposite sides of the axis, which bends the strip into a
        // slight S.
        cairo_curve_to(cr, -len / 4, -3, len / 4, 3, len / 2, 0);
        stroke(cr, rgb(0x5e3a12), 4.6, true);
        stroke(cr, rgb(0xe0ae62), 2.8);
        cairo_restore(cr);
    }
}

// ---- special marks and action badges ----------------------------------------------------------------

void stripeMark(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    // Three glowing bands straight through the piece along its blast, with a pointed tip at both
    // ends; turned a quarter for a column blast and an eighth for a diagonal one.
    withGlow(cr, 3, rgb(0xffb300, 0.9), [](cairo_t* c) {
        cairo_save(c);
        circle(c, 42, 42, 35);
        // Trims the bands to a circle of radius 35. It must be lifted before the tips are drawn,
        // since they reach x = 1 and 83 while the circle ends at 7 and 77.
        cairo_clip(c);
        for (double y : {23.0, 42.0, 61.0}) {
            roundedRect(c, 0, y - 4.2, kCell, 8.4, 4.2);
            fill(c, linear(0, y - 4.2, 0, y + 4.2, {{0, rgb(0xffffff, 0.92)}, {0.5, rgb(0xfff6c8, 0.8)}, {1, rgb(0xffc23a, 0.85)}}),
                 true);
            stroke(c, rgb(0xb06a00, 0.9), 1.3);
        }
        cairo_restore(c);
        for (int side : {-1, 1}) {
            // `side` mirrors the triangle: -1 puts the point at 1 and the base at 11, +1 at 83 and
            // 73.
            const double tip = 42 + side * 41, base = 42 + side * 31;
            cairo_move_to(c, tip, 42);
            cairo_line_to(c, base, 32);
            cairo_line_to(c, base, 52);
            cairo_close_path(c);
            fill(c, rgb(0xfff3b0), true);
            stroke(c, rgb(0xb06a00), 1.4);
        }
    });
}

void bombRing(cairo_t* cr, int w, int h) {
    toCell(cr, w, h);
    withGlow(cr, 4, rgb(0xff8a00, 0.8), [](cairo_t* c) {
        circle(c, 42, 42, 33);
        stroke(c, rgb(0xc24e00), 8.5, true);
        stroke(c, rgb(0xff9a1f), 6, true);
        stroke(c, rgb(0xffe08a), 2);
        for (int i = 0; i < 4; ++i) {
            // Places the sparkles on the ring's centre line at 45, 135, 225 and 315 degrees, clear
            // of the horizontal and vertical axes.
            const double a = M_PI / 4 + i * M_PI / 2;
            starPath(c, 42 + 33 * std::cos(a), 42 + 33 * std::sin(a), 7.5, 1.8, 4, 45 * (i % 2));
            fill(c, rgb(0xfffbe0));
        }
    });
}

void smallBomb(cairo_t* cr, int w, int h) {
    // Drawn in a space of 44 by 44, not the 84 of a cell, so coordinates cannot be copied over
    // from the cell pictures.
    cairo_scale(cr, w / 44.0, h / 44.0);
    withShadow(cr, 0, 1.5, 2, kShadow, [](cairo_t* c) {
        cairo_move_to(c, 31, 13);
        cairo_curve_to(c, 34, 8, 36, 9, 38, 5.5);
        stroke(c, rgb(0x6b4520), 2.4);
        cairo_save(c);
        cairo_translate(c, 29.5, 14.5);
        cairo_rotate(c, M_PI / 4);
        roundedRect(c, -5, -4, 10, 8, 2);
        fill(c, linear(-5, 0, 5, 0, {{0, rgb(0x9aa4ae)}, {1, rgb(0x4a525a)}}), true);
        stroke(c, rgb(0x22272c), 1.2);
        cairo_restore(c);
        // Drawn after fuse and cap, so the ball covers the cap's lower end. The gradient starts up
        // and left of the ball's centre, which puts the light on that side.
        circle(c, 19, 26, 15);
        fill(c, radial(14, 20, 1, 19, 26, 15, {{0, rgb(0x6a6f7a)}, {0.5, rgb(0x2c2f36)}, {1, rgb(0x0e0f12)}}), true);
        stroke(c, rgb(0x000000), 1.4);
        gloss(c, 13.5, 20, 4.5, 3, 0.75);
    });
    // The spark sits on the fuse's end and is painted outside the shadow group, so it gets a glow
    // of its own instead of a shadow.
    withGlow(cr, 2.5, rgb(0xffb300, 0.9), [](cairo_t* c) {
        starPath(c, 38.5, 5.5, 5.5, 2, 8);
        fill(c, radial(38.5, 5.5, 0.5, 38.5, 5.5, 5.5, {{0, rgb(0xffffff)}, {0.5, rgb(0xffe14a)}, {1, rgb(0xff7a00)}}));
    });
}

void blastCloud(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 120.0, h / 120.0);
    withGlow(cr, 5, rgb(0xffa000, 0.7), [](cairo_t* c) {
        starPath(c, 60, 60, 56, 36, 12, 8, 0.3);
        fill(c, radial(60, 60, 10, 60, 60, 56, {{0, rgb(0xffb020)}, {1, rgb(0xe8431c, 0.9)}}));
        // Created inside the callback, so the puffs come out the same however often the callback
        // is run.
        Random random(60);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + random.range(-0.2, 0.2), r = random.range(18, 26);
            const double x = 60 + r * std::cos(a), y = 60 + r * std::sin(a), s = random.range(14, 19);
            circle(c, x, y, s);
            fill(c, radial(x - s * 0.3, y - s * 0.3, 1, x, y, s, {{0, rgb(0xffe680)}, {1, rgb(0xff8a1a)}}));
        }
        // Painted after the puffs, whose centres lie 18 to 26 out, so the bright core covers the
        // place where they meet.
        circle(c, 60, 60, 20);
        fill(c, radial(60, 60, 2, 60, 60, 20, {{0, rgb(0xffffff)}, {0.6, rgb(0xfff3a0)}, {1, rgb(0xffd040, 0.8)}}));
    });
}

void clockBadge(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 96.0, h / 96.0);
    withShadow(cr, 0, 2.5, 3, kShadow, [](cairo_t* c) {
        circle(c, 48, 47, 42);
        fill(c, linear(0, 5, 0, 89, {{0, rgb(0x6cbcff)}, {1, rgb(0x1c58c8)}}), true);
        stroke(c, rgb(0x0d2f78), 2.5);
        circle(c, 48, 47, 37.5);
        stroke(c, rgb(0xffffff), 4);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            cairo_move_to(c, 48 + 30 * std::cos(a), 47 + 30 * std::sin(a));
            // Every third mark starts at 25 instead of 27.5 and is therefore twice as long, at the
            // places of 12, 3, 6 and 9 on a clock.
            cairo_line_to(c, 48 + (i % 3 == 0 ? 25 : 27.5) * std::cos(a), 47 + (i % 3 == 0 ? 25 : 27.5) * std::sin(a));
        }
        stroke(c, rgb(0xffffff, 0.8), 2.2);
        gloss(c, 34, 26, 16, 8, 0.45);
        CaptionStyle style;
        style.top = rgb(0xffffff);
        style.bottom = rgb(0xd8ecff);
        style.outline = rgb(0x0d2f78);
        style.outlineWidth = 5;
        style.shadowOffset = 2;
        caption(c, "+2", fitSize(c, "+2", 44, 34, 60), 48, 48, style);
    });
}

void selectBox(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 60.0, h / 60.0);
    withGlow(cr, 3, rgb(0xffe040, 0.95), [](cairo_t* c) {
        // Stroked but not filled, so what lies under the box stays visible through the middle.
        roundedRect(c, 5, 5, 50, 50, 11);
        stroke(c, rgb(0xffd21a), 3.6, true);
        stroke(c, rgb(0xffffff), 1.3);
    });
}

void lineFlow(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 80.0, h / 20.0);
    withGlow(cr, 2.5, rgb(0x7fd4ff, 0.9), [](cairo_t* c) {
        cairo_rectangle(c, 0, 6.5, 80, 7);
        fill(c, linear(0, 6.5, 0, 13.5, {{0, rgb(0xe8f8ff)}, {0.5, rgb(0xffffff)}, {1, rgb(0xa8e2ff)}}));
        for (int i = 0; i < 4; ++i) {
            // The arrowheads start at 7, 27, 47 and 67. The spacing of 20 divides the width of 80,
            // so the rhythm carries on when the picture is repeated end to end.
            const double x = 7 + i * 20;
            cairo_move_to(c, x, 5);
            cairo_line_to(c, x + 6, 10);
            cairo_line_to(c, x, 15);
        }
        stroke(c, rgb(0x2a8fd8), 2.2);
    });
}

}  // namespace picgen
