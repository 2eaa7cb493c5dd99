// Interface pictures: glossy buttons (with captions or glyphs), panels, the booster bar and its
// buttons, badges, level buttons, the HUD pieces, the loading spinner, the reward banner and the
// tutorial's hand, arrows and cut-out cover.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Painters.h"

namespace picgen {

namespace buttons {
// In each set the last two colours are equal, so a caption's outline matches the button's.
const ButtonColors kGreen{rgb(0x97e866), rgb(0x3cad2a), rgb(0x237318), rgb(0x1a5512), rgb(0x1a5512)};
const ButtonColors kOrange{rgb(0xffcf5a), rgb(0xff8a14), rgb(0xb25400), rgb(0x7e3b00), rgb(0x7e3b00)};
const ButtonColors kBlue{rgb(0x7dd0ff), rgb(0x2a7fe0), rgb(0x1a4c9a), rgb(0x123a78), rgb(0x123a78)};
const ButtonColors kRed{rgb(0xff8593), rgb(0xe02e48), rgb(0x981228), rgb(0x720c1c), rgb(0x720c1c)};
const ButtonColors kPink{rgb(0xffa4d4), rgb(0xf04c9c), rgb(0xa41d62), rgb(0x7e134a), rgb(0x7e134a)};
const ButtonColors kPurple{rgb(0xcf9cff), rgb(0x8a46e0), rgb(0x5a249e), rgb(0x42177a), rgb(0x42177a)};
}  // namespace buttons

namespace {

const Color kShadow = rgb(0x1c0b3a, 0.35);

// Outline and shadow grow with the text but have a floor, so small captions stay readable. Size 50
// gets an outline of 7 and a shadow of 3; size 20 would get 2.8 and 1.2 and is raised to 3 and
// 1.5.
CaptionStyle captionFor(const ButtonColors& colors, double size) {
    CaptionStyle style;
    style.top = rgb(0xffffff);
    style.bottom = shade(colors.top, 0.7);
    style.outline = colors.text;
    style.outlineWidth = std::max(3.0, size * 0.14);
    style.shadowOffset = std::max(1.5, size * 0.06);
    style.shadow = withAlpha(shade(colors.lip, -0.4), 0.6);
    return style;
}

// Sets the path of a glyph centred on (cx, cy) in a box of `s` pixels; true for a shape to fill,
// false for lines to stroke.
bool glyphPath(cairo_t* cr, Glyph glyph, double cx, double cy, double s) {
    // Shapes are given in hundredths of the box, measured from its centre with y downwards, so the
    // box runs from -50 to 50. For s = 200, x = -28 lies 56 pixels left of cx.
    const double k = s / 100;
    auto at = [&](double x, double y) { return std::pair<double, double>{cx + x * k, cy + y * k}; };
    auto move = [&](double x, double y) { auto p = at(x, y); cairo_move_to(cr, p.first, p.second); };
    auto line = [&](double x, double y) { auto p = at(x, y); cairo_line_to(cr, p.first, p.second); };
    cairo_new_path(cr);
    switch (glyph) {
        case Glyph::Close:
        case Glyph::Cross:
            move(-28, -28), line(28, 28), move(28, -28), line(-28, 28);
            return false;
        case Glyph::Plus:
            move(-30, 0), line(30, 0), move(0, -30), line(0, 30);
            return false;
        case Glyph::Tick:
            move(-32, 2), line(-10, 24), line(32, -24);
            return false;
        case Glyph::Pause:
            // Both bars have to be in the path when it is filled, so this relies on roundedRect
            // adding to the path instead of starting a new one. The note and the three dots rely
            // on the same of ellipse and circle.
            roundedRect(cr, cx - 26 * k, cy - 32 * k, 18 * k, 64 * k, 6 * k);
            roundedRect(cr, cx + 8 * k, cy - 32 * k, 18 * k, 64 * k, 6 * k);
            return true;
        case Glyph::Play:
            move(-22, -34), line(36, 0), line(-22, 34);
            cairo_close_path(cr);
            return true;
        case Glyph::Back:
            move(-36, 0), line(-6, -30), line(-6, -14), line(34, -14), line(34, 14), line(-6, 14), line(-6, 30);
            cairo_close_path(cr);
            return true;
        case Glyph::Heart:
            // Starts at the lower tip, climbs the left side to the notch at (0, -16) and comes
            // down the mirrored right side. Change the control points of both curves together or
            // the heart turns lopsided.
            move(0, 34);
            cairo_curve_to(cr, cx - 50 * k, cy + 4 * k, cx - 40 * k, cy - 40 * k, cx, cy - 16 * k);
            cairo_curve_to(cr, cx + 40 * k, cy - 40 * k, cx + 50 * k, cy + 4 * k, cx, cy + 34 * k);
            cairo_close_path(cr);
            return true;
        case Glyph::Speaker:
            move(-36, -12), line(-18, -12), line(4, -32), line(4, 32), line(-18, 12), line(-36, 12);
            cairo_close_path(cr);
            return true;
        case Glyph::Note:
            ellipse(cr, cx - 12 * k, cy + 22 * k, 15 * k, 11 * k);
            cairo_rectangle(cr, cx - 1 * k, cy - 38 * k, 8 * k, 60 * k);
            move(3, -38);
            cairo_curve_to(cr, cx + 30 * k, cy - 30 * k, cx + 34 * k, cy - 14 * k, cx + 26 * k, cy);
            cairo_curve_to(cr, cx + 26 * k, cy - 14 * k, cx + 18 * k, cy - 20 * k, cx + 3 * k, cy - 22 * k);
            cairo_close_path(cr);
            return true;
        case Glyph::Share:
            circle(cr, cx + 22 * k, cy - 24 * k, 12 * k);
            circle(cr, cx + 22 * k, cy + 24 * k, 12 * k);
            circle(cr, cx - 22 * k, cy, 12 * k);
            return true;
        case Glyph::None:
            break;
    }
    // Reached for None alone, with an empty path; drawGlyph returns before it gets this far.
    return true;
}

// Paints the outline first and a white shape over it, so only the rim of the wider layer shows.
// For s = 100 a line glyph is stroked 26 and then 15 wide, which leaves 5.5 of outline on either
// side.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double s, Color outline) {
    if (glyph == Glyph::None) return;
    if (glyph == Glyph::Share) {
        // The two links under the three dots.
        cairo_new_path(cr);
        // These are the centres of the three dots in glyphPath, so a dot that is moved there has
        // to be moved here as well. Drawing the links first lets the dots cover their ends.
        cairo_move_to(cr, cx + 22 * s / 100, cy - 24 * s / 100);
        cairo_line_to(cr, cx - 22 * s / 100, cy);
        cairo_line_to(cr, cx + 22 * s / 100, cy + 24 * s / 100);
        stroke(cr, outline, s * 0.2, true);
        stroke(cr, rgb(0xffffff), s * 0.1);
    }
    const bool filled = glyphPath(cr, glyph, cx, cy, s);
    if (filled) {
        // The stroke straddles the edge and the fill then hides its inner half, leaving 0.05 s of
        // outline outside the shape. In the other order the outline would eat into the white.
        stroke(cr, outline, s * 0.1, true);
        fill(cr, linear(0, cy - s / 2, 0, cy + s / 2, {{0, rgb(0xffffff)}, {1, rgb(0xeef2ff)}}));
    } else {
        stroke(cr, outline, s * 0.26, true);
        stroke(cr, rgb(0xffffff), s * 0.15);
    }
    if (glyph == Glyph::Speaker) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + 4 * s / 100, cy, 18 * s / 100, -0.8, 0.8);
        // Without a new sub-path cairo would join the end of the first arc to the start of the
        // second with a straight line. Both sound waves are centred on the speaker's mouth and
        // open to the right, 0.8 radians each way.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 4 * s / 100, cy, 32 * s / 100, -0.8, 0.8);
        stroke(cr, outline, s * 0.17, true);
        stroke(cr, rgb(0xffffff), s * 0.08);
    }
}

}  // namespace

// ---- buttons -------------------------------------------------------------------------------------------

void button(cairo_t* cr, int w, int h, const ButtonColors& colors, const std::string& text) {
    // The height divides into margin, face, lip and margin. For h = 100 the lip is 7 and the face
    // 87; 0.42 of that is 36.5, so the radius stops at 34.
    const double m = 3, lip = std::max(4.0, h * 0.07);
    const double bw = w - 2 * m, bh = h - 2 * m - lip, radius = std::min(bh * 0.42, 34.0);
    withShadow(cr, 0, 2, 3, kShadow, [&](cairo_t* c) {
        // The lip is the face's own rectangle moved down by `lip` and drawn first, so the face
        // hides all of it but a strip along the bottom. The `true` in a fill leaves the path in
        // place for the stroke after it.
        roundedRect(c, m, m + lip, bw, bh, radius);
        fill(c, colors.lip, true);
        stroke(c, colors.outline, 2.5);
        roundedRect(c, m, m, bw, bh, radius);
        fill(c, linear(0, m, 0, m + bh, {{0, colors.top}, {1, colors.bottom}}), true);
        stroke(c, colors.outline, 2.5);
        roundedRect(c, m + 3, m + 3, bw - 6, bh - 6, radius - 3);
        stroke(c, rgb(0xffffff, 0.35), 1.5);
        roundedRect(c, m + 8, m + 4.5, bw - 16, bh * 0.42, std::max(2.0, radius - 6));
        fill(c, linear(0, m + 4, 0, m + 4 + bh * 0.42, {{0, rgb(0xffffff, 0.6)}, {1, rgb(0xffffff, 0.08)}}));
    });
    if (text.empty()) return;
    // Fitted by the capitals' height, so that captions with and without descenders match in size.
    const double size = std::min(fitSize(cr, text, bw - 2 * std::max(16.0, bh * 0.3), bh, bh),
                                 fitSize(cr, "H", bw, bh * 0.44, bh * 0.62));
    // Centred on the face, not on the picture, which also holds the lip. Short texts end up at the
    // size set by the capital H; long ones shrink until they fit the width between the side
    // margins.
    caption(cr, text, size, w / 2.0, m + bh / 2, captionFor(colors, size));
}

void roundButton(cairo_t* cr, int w, int h, const ButtonColors& colors, Glyph glyph, const std::string& text) {
    const double lip = std::max(3.0, h * 0.06);
    // Half the lip comes off the radius and the centre rises by the same, so face and lip together
    // sit in the middle. For 100 × 100 the lip is 6, r is 44 and cy is 47: the face starts at 3
    // and the lip ends at 97.
    const double r = std::min(w, h) / 2.0 - 3 - lip / 2, cx = w / 2.0, cy = h / 2.0 - lip / 2;
    withShadow(cr, 0, 2, 3, kShadow, [&](cairo_t* c) {
        circle(c, cx, cy + lip, r);
        fill(c, colors.lip, true);
        stroke(c, colors.outline, 2.5);
        circle(c, cx, cy, r);
        fill(c, linear(0, cy - r, 0, cy + r, {{0, colors.top}, {1, colors.bottom}}), true);
        stroke(c, colors.outline, 2.5);
        circle(c, cx, cy, r - 3);
        stroke(c, rgb(0xffffff, 0.35), 1.5);
        ellipse(c, cx, cy - r * 0.45, r * 0.68, r * 0.38);
        fill(c, linear(0, cy - r * 0.85, 0, cy - r * 0.05, {{0, rgb(0xffffff, 0.6)}, {1, rgb(0xffffff, 0.05)}}));
    });
    if (text.empty()) {
        drawGlyph(cr, glyph, cx, cy, r * 1.05, colors.outline);
        return;
    }
    // With a caption the glyph shrinks and moves up to make room. Glyph::None leaves the caption
    // alone in the lower part.
    drawGlyph(cr, glyph, cx, cy - r * 0.2, r * 0.8, colors.outline);
    // The text may reach down to 0.7 r below the centre, where the circle is still about 1.43 r
    // wide, so a width of 1.3 r stays inside the face.
    const double size = fitSize(cr, text, r * 1.3, r * 0.36, r * 0.5);
    caption(cr, text, size, cx, cy + r * 0.52, captionFor(colors, size));
}

void captionPicture(cairo_t* cr, int w, int h, const std::string& text, const CaptionStyle& style) {
    // For h = 60, an outline of 4 and a shadow of 2, the pad is 6, the text gets a height of 46
    // and its middle lies at 29, one pixel up to balance the shadow.
    const double pad = style.outlineWidth + 2;
    const double size = fitSize(cr, text, w - 2 * pad, h - 2 * pad - style.shadowOffset, h);
    caption(cr, text, size, w / 2.0, (h - style.shadowOffset) / 2.0, style);
}

// ---- panels ----------------------------------------------------------------------------------------------

void dialogPanel(cairo_t* cr, int w, int h) {
    // The corner is a seventh of the shorter side, at most 40, which is reached at 280. The frames
    // inside take off up to 13, so the innermost radius is above zero only when the shorter side
    // is over 91.
    const double r = std::min(40.0, std::min(w, h) / 7.0);
    withShadow(cr, 0, 4, 5, kShadow, [&](cairo_t* c) {
        // The frame stops 8 pixels above the bottom but starts 4 below the top, because the shadow
        // falls downwards and needs the room.
        roundedRect(c, 5, 4, w - 10, h - 12, r);
        fill(c, linear(0, 0, 0, h, {{0, rgb(0xd69a5a)}, {1, rgb(0x9a5a25)}}), true);
        stroke(c, rgb(0x5e3212), 3);
        roundedRect(c, 13, 12, w - 26, h - 28, r - 7);
        fill(c, linear(0, 12, 0, h - 16, {{0, rgb(0xfffbf0)}, {1, rgb(0xffe6b4)}}), true);
        stroke(c, rgb(0x7a4418, 0.9), 2);
        roundedRect(c, 21, 20, w - 42, h - 44, r - 13);
        stroke(c, rgb(0xe8c48c), 2);
        // The gloss height, at most 60, appears in both the rectangle and the gradient; they must
        // agree for the white to fade out exactly at the lower edge.
        roundedRect(c, 16, 15, w - 32, std::min(60.0, h * 0.2), r - 10);
        fill(c, linear(0, 15, 0, 15 + std::min(60.0, h * 0.2), {{0, rgb(0xffffff, 0.55)}, {1, rgb(0xffffff, 0)}}));
    });
}

void nineSlicePanel(cairo_t* cr, int w, int h, Color fillTop, Color fillBottom, Color outline) {
    // The corners must lie wholly inside the fixed slices, or stretching distorts them. At 72 × 72
    // the radius is 20, so each curve ends 22 pixels from the edge and the slice borders have to
    // be at least that wide.
    const double r = std::min(w, h) / 3.6;
    roundedRect(cr, 2, 2, w - 4, h - 4, r);
    fill(cr, linear(0, 0, 0, h, {{0, fillTop}, {1, fillBottom}}), true);
    stroke(cr, outline, 4);
    roundedRect(cr, 7, 7, w - 14, h - 14, r - 5);
    stroke(cr, rgb(0xffffff, 0.55), 1.5);
}

void boosterBar(cairo_t* cr, int w, int h) {
    withShadow(cr, 0, -3, 5, rgb(0x1c0b3a, 0.3), [&](cairo_t* c) {
        // The shape runs 4 pixels past the left, right and bottom edges, so the sides of its
        // outline, 2.5 either way, fall outside the picture and only the top edge shows. The
        // shadow goes upwards for the same reason.
        cairo_new_path(c);
        cairo_move_to(c, -4, h + 4);
        cairo_line_to(c, -4, 48);
        // Centre (40, 48) with radius 44 touches x = -4 and y = 4, so the corner meets the side
        // and the top without a kink. Move one of these numbers and the others have to follow.
        cairo_arc(c, 40, 48, 44, M_PI, 1.5 * M_PI);
        cairo_line_to(c, w - 40, 4);
        cairo_arc(c, w - 40, 48, 44, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(c, w + 4, h + 4);
        cairo_close_path(c);
        fill(c, linear(0, 4, 0, h, {{0, rgb(0xfff6de)}, {0.5, rgb(0xf8dea8)}, {1, rgb(0xe8c07a)}}), true);
        stroke(c, palette::kBrown, 5);
        cairo_new_path(c);
        cairo_move_to(c, 20, 48);
        cairo_arc(c, 40, 48, 31, M_PI, 1.5 * M_PI);
        // The highlight shares the corner centres but has radius 31, hence y = 48 - 31 = 17.
        cairo_line_to(c, w - 40, 17);
        cairo_arc(c, w - 40, 48, 31, 1.5 * M_PI, 2 * M_PI);
        stroke(c, rgb(0xffffff, 0.7), 2.5);
        // The dividing line lies at a fixed 214 pixels from the top, whatever h is; a lower
        // picture does not show it.
        cairo_move_to(c, 24, 214);
        cairo_line_to(c, w - 24, 214);
        stroke(c, rgb(0xc99450, 0.6), 2);
    });
}

void boosterFrame(cairo_t* cr, int w, int h) {
    // Everything below is laid out on a 132 × 132 grid, line widths included. The scale is still
    // set on return, so a caller that goes on drawing needs its own save and restore.
    cairo_scale(cr, w / 132.0, h / 132.0);
    withShadow(cr, 0, 2.5, 3, kShadow, [](cairo_t* c) {
        roundedRect(c, 5, 5, 122, 120, 28);
        fill(c, rgb(0xffffff), true);
        stroke(c, rgb(0x1f4f8a), 2.5);
        roundedRect(c, 11, 11, 110, 108, 23);
        fill(c, linear(0, 11, 0, 119, {{0, rgb(0x9fd8ff)}, {1, rgb(0xdff3ff)}}), true);
        stroke(c, rgb(0x2f6fa8), 2);
        // The dark band fading out under the top edge makes the blue field look sunken, as if the
        // frame cast a shadow on it.
        roundedRect(c, 13, 13, 106, 22, 12);
        fill(c, linear(0, 13, 0, 35, {{0, rgb(0x1f4f8a, 0.28)}, {1, rgb(0x1f4f8a, 0)}}));
    });
}

void countBadge(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0 - 1, r = std::min(w, h) / 2.0 - 4;
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        circle(c, cx, cy, r);
        fill(c, rgb(0xffffff), true);
        stroke(c, rgb(0x7a0c1c), 2);
        // The smaller red disc leaves a white ring 3.5 pixels wide; its gradient still spans the
        // full radius.
        circle(c, cx, cy, r - 3.5);
        fill(c, linear(0, cy - r, 0, cy + r, {{0, rgb(0xff6f82)}, {1, rgb(0xd81c3a)}}));
        ellipse(c, cx, cy - r * 0.42, r * 0.6, r * 0.3);
        fill(c, rgb(0xffffff, 0.35));
    });
}

void goalPanel(cairo_t* cr, int w, int h) {
    dialogPanel(cr, w, h);
    cairo_save(cr);
    // 18% on the left, 64% of ribbon and 18% on the right keep it centred: on a panel 400 wide it
    // runs from 72 to 328. It is raised by 2 to overlap the panel's top edge.
    cairo_translate(cr, w * 0.18, -2);
    ribbonBanner(cr, static_cast<int>(w * 0.64), static_cast<int>(h * 0.34), "Goal", rgb(0xff6fa8));
    cairo_restore(cr);
}

void levelButton(cairo_t* cr, int w, int h, bool locked) {
    cairo_scale(cr, w / 160.0, h / 160.0);
    const ButtonColors& colors = buttons::kBlue;
    // Only the colours depend on `locked`; the geometry is the same, so the two pictures can
    // replace each other without a shift.
    const Color top = locked ? rgb(0xd6d2e6) : colors.top, bottom = locked ? rgb(0x8f89ad) : colors.bottom;
    const Color lip = locked ? rgb(0x5e5878) : colors.lip, outline = locked ? rgb(0x3e3858) : colors.outline;
    withShadow(cr, 0, 3, 3.5, kShadow, [&](cairo_t* c) {
        // The lip is the same shape as the face 7 units further down, and only that strip stays
        // visible.
        roundedRect(c, 10, 12, 140, 134, 36);
        fill(c, lip, true);
        stroke(c, outline, 3);
        roundedRect(c, 10, 5, 140, 134, 36);
        fill(c, linear(0, 5, 0, 139, {{0, top}, {1, bottom}}), true);
        stroke(c, outline, 3);
        roundedRect(c, 14, 9, 132, 126, 32);
        stroke(c, rgb(0xffffff, 0.45), 2);
        roundedRect(c, 22, 12, 116, 50, 24);
        fill(c, linear(0, 12, 0, 62, {{0, rgb(0xffffff, 0.6)}, {1, rgb(0xffffff, 0.05)}}));
        if (locked) padlock(c, 127, 121, 0.8);  // in the corner: the level's number goes in the middle
    });
}

void spinner(cairo_t* cr, int w, int h) {
    const Color colors[] = {palette::kRed, palette::kOrange, palette::kYellow, palette::kGreen,
                            palette::kBlue, palette::kPurple, palette::kRed, palette::kOrange};
    // Small enough to stay clear of the "Loading..." caption the loading screen shows 70 below it.
    const double cx = w / 2.0, cy = h / 2.0, ring = std::min(w, h) * 0.25;
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        // Counts down so that ball 0, the largest and least transparent, is painted last and lies
        // on top. Ball i sits i * 45 degrees clockwise from the top.
        for (int i = 7; i >= 0; --i) {
            const double a = -M_PI / 2 + i * M_PI / 4;
            // Radius and opacity fall together along the tail: in a 200-pixel picture the balls
            // shrink from 20 to 10.2 while the opacity goes from 1 to 0.44.
            const double r = std::min(w, h) * (0.1 - 0.007 * i);
            const double x = cx + ring * std::cos(a), y = cy + ring * std::sin(a);
            circle(c, x, y, r);
            fill(c, bodyShade(x, y, r, withAlpha(colors[i], 1 - i * 0.08)), true);
            stroke(c, withAlpha(shade(colors[i], -0.5), 1 - i * 0.08), 1.5);
        }
    });
}

void rewardBanner(cairo_t* cr, int w, int h) {
    withShadow(cr, 0, 3, 4, kShadow, [&](cairo_t* c) {
        // A radius of half the height makes the ends full half circles. The inner line and the
        // gloss do the same with their own heights, so a change of height needs the radius changed
        // too.
        roundedRect(c, 4, 4, w - 8, h - 12, (h - 12) / 2.0);
        fill(c, linear(0, 4, 0, h - 8, {{0, rgb(0x8a4fd8)}, {1, rgb(0x4a1f96)}}), true);
        stroke(c, rgb(0xffd24a), 4);
        roundedRect(c, 11, 11, w - 22, h - 26, (h - 26) / 2.0);
        stroke(c, rgb(0xffffff, 0.35), 1.5);
        roundedRect(c, 16, 10, w - 32, (h - 12) * 0.38, (h - 12) * 0.19);
        fill(c, linear(0, 10, 0, 10 + (h - 12) * 0.38, {{0, rgb(0xffffff, 0.4)}, {1, rgb(0xffffff, 0.02)}}));
    });
}

void whiteSquare(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, rgb(0xffffff));
}

void cutoutCover(cairo_t* cr, int w, int h) {
    // The half-pixel inset keeps the softened edge inside the picture. Outside the rounded corners
    // nothing is painted, so they stay transparent.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) * 0.22);
    fill(cr, rgb(0xffffff));
}

void pointingHand(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 100.0, h / 120.0);
    const Color skin = palette::kSkin, line = rgb(0x8a4a2a);
    withShadow(cr, 2, 3, 3, kShadow, [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 4, 2);
        // Cairo turns anticlockwise for a negative angle, and about the fingertip, which the
        // translation has put at (4, 2). The tip therefore stays there while the wrist swings to
        // the lower right: (0, 88) lands near (48, 78).
        cairo_rotate(c, -M_PI / 6);  // the finger, drawn pointing up from (0, 0), leans to the upper left
        // Paints the path set just before it, light on the left and darker on the right; x0 and x1
        // are the sides of the part in the hand's own tilted coordinates.
        auto skinFill = [&](double x0, double x1) {
            fill(c, linear(x0, 0, x1, 0, {{0, shade(skin, 0.3)}, {1, shade(skin, -0.15)}}), true);
            stroke(c, line, 2.5);
        };
        // Cuff, thumb, palm, knuckles and finger are painted in that order so that each part hides
        // the outline of the one it grows from. The finger has to stay last to lie over the palm.
        roundedRect(c, -14, 88, 58, 16, 4);
        fill(c, linear(0, 88, 0, 104, {{0, rgb(0x8cd2ff)}, {1, rgb(0x3a8ae0)}}), true);
        stroke(c, rgb(0x1a4c9a), 2.5);
        ellipse(c, -13, 62, 7.5, 14);
        skinFill(-20, -6);
        roundedRect(c, -12, 40, 52, 52, 17);
        skinFill(-12, 40);
        // Only the first point names its type; the element type of the whole list is deduced from
        // it.
        for (const auto& k : {std::array<double, 2>{17, 45}, {27, 48}, {36, 53}}) {
            circle(c, k[0], k[1], 8.5);
            skinFill(k[0] - 8, k[0] + 8);
        }
        roundedRect(c, -9, 0, 18, 56, 9);
        skinFill(-9, 9);
        roundedRect(c, -5, 3, 10, 9, 4);
        fill(c, rgb(0xffffff, 0.6));
        cairo_restore(c);
    });
}

void hintArrow(cairo_t* cr, int w, int h, Color color) {
    // On this 64 × 48 grid the arrow points right and mirrors about y = 24, with its tip at (60,
    // 24). The scale stays on the context after the return.
    cairo_scale(cr, w / 64.0, h / 48.0);
    withShadow(cr, 0, 2, 2, kShadow, [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 4, 16);
        cairo_line_to(c, 32, 16);
        cairo_line_to(c, 32, 4);
        cairo_line_to(c, 60, 24);
        cairo_line_to(c, 32, 44);
        cairo_line_to(c, 32, 32);
        cairo_line_to(c, 4, 32);
        cairo_close_path(c);
        fill(c, linear(0, 4, 0, 44, {{0, shade(color, 0.5)}, {1, shade(color, -0.1)}}), true);
        stroke(c, shade(color, -0.6), 2.5);
    });
}

// ---- HUD ----------------------------------------------------------------------------------------------------

void hudTop(cairo_t* cr, int w, int h) {
    withShadow(cr, 0, 4, 5, kShadow, [&](cairo_t* c) {
        // Starting 30 to the left and 60 above the picture hides the top and side edges; only the
        // lower edge at h - 8 and the inner 18 pixels of its 48-pixel corners show. The last 8
        // rows are left for the shadow.
        roundedRect(c, -30, -60, w + 60, h - 8 + 60, 48);
        fill(c, linear(0, 0, 0, h, {{0, rgb(0xfff8e6)}, {1, rgb(0xf6d596)}}), true);
        stroke(c, palette::kBrown, 5);
        roundedRect(c, -30, -60, w + 60, h - 20 + 60, 40);
        stroke(c, rgb(0xffffff, 0.6), 2);
    });
}

void counterPlate(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 7;
    withShadow(cr, 0, 3, 3.5, kShadow, [&](cairo_t* c) {
        circle(c, cx, cy, r);
        fill(c, linear(0, cy - r, 0, cy + r, {{0, rgb(0xffe680)}, {1, rgb(0xd88a08)}}), true);
        stroke(c, rgb(0x7a4200), 3);
        // Covers the gold disc except for a ring 9 pixels wide, which becomes the rim.
        circle(c, cx, cy, r - 9);
        fill(c, linear(0, cy - r, 0, cy + r, {{0, rgb(0x6cbcff)}, {1, rgb(0x1c58c8)}}), true);
        stroke(c, rgb(0x0d2f78), 2.5);
        ellipse(c, cx, cy - r * 0.42, r * 0.6, r * 0.3);
        fill(c, rgb(0xffffff, 0.3));
    });
}

void plate(cairo_t* cr, int w, int h) {
    // Ends are round up to a height of 60 and then keep a radius of 28: h = 40 gives 18, h = 80
    // gives 28.
    const double r = std::min(h / 2.0 - 2, 28.0);
    roundedRect(cr, 2, 2, w - 4, h - 4, r);
    fill(cr, linear(0, 0, 0, h, {{0, rgb(0xf2d194)}, {1, rgb(0xfff0cc)}}), true);
    stroke(cr, rgb(0xb07a3a), 2.5);
    // Dark at the top and lighter below, the reverse of a button, makes the plate look pressed in.
    roundedRect(cr, 5, 4, w - 10, h * 0.3, r * 0.8);
    fill(cr, linear(0, 4, 0, 4 + h * 0.3, {{0, rgb(0x5e3212, 0.25)}, {1, rgb(0x5e3212, 0)}}));
}

void barTrack(cairo_t* cr, int w, int h) {
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
    fill(cr, linear(0, 0, 0, h, {{0, rgb(0x5e3212, 0.55)}, {1, rgb(0x5e3212, 0.3)}}), true);
    stroke(cr, rgb(0x5e3212), 2);
    // The light line on the lower edge spans only the straight part, since the round ends begin h
    // / 2 from either side.
    cairo_move_to(cr, h / 2.0, h - 3.0);
    cairo_line_to(cr, w - h / 2.0, h - 3.0);
    stroke(cr, rgb(0xffffff, 0.4), 1.2);
}

void barFill(cairo_t* cr, int w, int h, Color color) {
    // Inset by 4 where barTrack uses 1.5, so at equal picture sizes the track's rim stays visible
    // around the fill. The gloss below needs w above 18 to have a width.
    roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
    fill(cr, linear(0, 4, 0, h - 4, {{0, shade(color, 0.45)}, {0.5, color}, {1, shade(color, -0.25)}}), true);
    stroke(cr, shade(color, -0.5), 1.2);
    roundedRect(cr, 9, 6, w - 18, (h - 8) * 0.32, (h - 8) * 0.16);
    fill(cr, rgb(0xffffff, 0.5));
}

void sliderBall(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0 - 1, r = std::min(w, h) / 2.0 - 4;
    withShadow(cr, 0, 2, 2, kShadow, [&](cairo_t* c) {
        circle(c, cx, cy, r);
        fill(c, bodyShade(cx, cy, r, rgb(0xfff3d0)), true);
        stroke(c, palette::kBrown, 2.5);
        circle(c, cx, cy, r * 0.35);
        fill(c, rgb(0xe8a040));
    });
}

void offMark(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 10;
    withShadow(cr, 0, 1.5, 2, kShadow, [&](cairo_t* c) {
        // Circle and bar share one path, so the dark stroke and then the red one treat them as a
        // single sign with a rim of 2 pixels and no seams where they cross. At 0.7 r each way the
        // bar ends almost exactly on the ring.
        circle(c, cx, cy, r);
        cairo_move_to(c, cx - r * 0.7, cy + r * 0.7);
        cairo_line_to(c, cx + r * 0.7, cy - r * 0.7);
        stroke(c, rgb(0x7a0c1c), 11, true);
        stroke(c, rgb(0xff3b52), 7);
    });
}

void coinPlate(cairo_t* cr, int w, int h) {
    withShadow(cr, 0, 2, 3, kShadow, [&](cairo_t* c) {
        // The pill starts at 0.35 h, behind the coin, which is drawn afterwards in the h × h
        // square on the left. For h = 80 it begins at 28 and the coin's square reaches 80.
        roundedRect(c, h * 0.35, 6, w - h * 0.35 - 4, h - 12, (h - 12) / 2.0);
        fill(c, linear(0, 6, 0, h - 6, {{0, rgb(0x5a2ca0, 0.85)}, {1, rgb(0x2e1460, 0.85)}}), true);
        stroke(c, rgb(0xffd24a), 3);
    });
    cairo_save(cr);
    // coin is asked for its picture at 56 × 56 and scaled to the height, so its line widths grow
    // with the plate.
    cairo_scale(cr, h / 56.0, h / 56.0);
    coin(cr, 56, 56);
    cairo_restore(cr);
}

void starRow(cairo_t* cr, int w, int h) {
    // The integer division makes s a whole number, so the casts below lose nothing. A row of 504 ×
    // 120 gets stars of 100, and the spare 4 pixels are split evenly between the two ends.
    const double s = std::min(h, w / 5);
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, (w - 5 * s) / 2 + i * s, (h - s) / 2);
        goldStar(cr, static_cast<int>(s), static_cast<int>(s));
        cairo_restore(cr);
    }
}

}  // namespace picgen
