/*
 * Draws quads, rectangles and text with cairo and adds box outlines to its current path. Each
 * drawing function combines the command's transform with the target's base matrix and gives up
 * when the result cannot be inverted. drawQuad picks one of three ways: a pixel-for-pixel copy
 * when the picture lands exactly on the target's pixels, a resampled copy from ResampledPictures
 * when one is available or wanted, and otherwise bilinear sampling straight onto the target. The
 * functions set the context's matrix without restoring it, so callers cannot rely on it
 * afterwards.
 */
#include "engine/render/software/CairoDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/software/CairoText.h"

namespace engine {
namespace {

cairo_matrix_t toPixels(const CairoTarget& target, const AffineTransform& t) {
    cairo_matrix_t local;
    cairo_matrix_init(&local, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_t result;
    // cairo applies the first operand first: from local space to the frame, then from the frame to
    // pixels.
    cairo_matrix_multiply(&result, &local, &target.base);
    return result;
}

// cairo refuses singular matrices (and stops drawing); a box squashed flat shows nothing anyway.
bool invertible(const cairo_matrix_t& m) {
    // A zero scale on either axis makes the determinant 0. The finite checks also turn away NaN
    // and infinity, including in the shift, which the determinant does not cover.
    const double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Absorbs the rounding noise of multiplied matrices, so 0.99997 still counts as 1.
bool nearly(double value, double wanted) { return std::abs(value - wanted) < 1e-4; }
bool whole(double value) { return nearly(value, std::round(value)); }
bool unit(double value) { return nearly(std::abs(value), 1); }

// The pixel matrix `userToPixels` maps the picture one pixel to one pixel (a turn by a multiple
// of 90 degrees, a mirror, a whole-pixel shift): `pixelsToPicture` is then that map, made exact.
bool exactPixels(const cairo_matrix_t& userToPixels, const cairo_matrix_t& userToPicture,
                 cairo_matrix_t& pixelsToPicture) {
    cairo_matrix_t pixelsToUser = userToPixels;
    if (cairo_matrix_invert(&pixelsToUser) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t& m = pixelsToPicture;
    // Goes from pixels back to user space and on to the picture, the direction in which cairo
    // wants a pattern matrix.
    cairo_matrix_multiply(&m, &pixelsToUser, &userToPicture);
    const bool straight = unit(m.xx) && unit(m.yy) && nearly(m.xy, 0) && nearly(m.yx, 0);
    // After a quarter turn the picture's x follows the target's y, so the scale sits in the
    // off-diagonal terms.
    const bool turned = unit(m.xy) && unit(m.yx) && nearly(m.xx, 0) && nearly(m.yy, 0);
    if (!(straight || turned) || !whole(m.x0) || !whole(m.y0)) return false;
    for (double* value : {&m.xx, &m.yx, &m.xy, &m.yy, &m.x0, &m.y0}) *value = std::round(*value);
    return true;
}

cairo_matrix_t identity() {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    return m;
}

// A rectangle in the space of the matrix it is painted under.
struct Box {
    double x, y, width, height;
};

// The pixels' bounding box of the local box (0, 0, w, h) under `toPixels`, unrounded.
Box boundsInPixels(const cairo_matrix_t& toPixels, double w, double h) {
    double x[4] = {0, w, w, 0}, y[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&toPixels, &x[i], &y[i]);
    const auto [left, right] = std::minmax({x[0], x[1], x[2], x[3]});
    const auto [top, bottom] = std::minmax({y[0], y[1], y[2], y[3]});
    return {left, top, right - left, bottom - top};
}

// The same, for a box that lands on whole pixels.
Box pixelBox(const cairo_matrix_t& toPixels, double w, double h) {
    const Box b = boundsInPixels(toPixels, w, h);
    const double left = std::round(b.x), top = std::round(b.y);
    // Rounds both edges and subtracts, instead of rounding the width, so boxes that share an edge
    // meet without a gap or an overlap.
    return {left, top, std::round(b.x + b.width) - left, std::round(b.y + b.height) - top};
}

// The box is in the space of `toPixels`, and so is the pattern's matrix.
void paintPattern(cairo_t* cr, const cairo_matrix_t& toPixels, cairo_pattern_t* pattern, Box box, cairo_operator_t op,
                  double opacity) {
    // Must come before cairo_set_source, which ties the pattern to the matrix in force at that
    // moment.
    cairo_set_matrix(cr, &toPixels);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, op);
    cairo_new_path(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    if (opacity >= 1) {
        cairo_fill(cr);
    } else {
        // cairo_fill takes no opacity, so the box becomes a clip and the pattern is painted
        // through it; save and restore keep that clip from reaching later drawing.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }
    // drawRect sets no operator of its own and relies on finding normal blending here.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Whole numbers make keys comparable despite tiny float differences: 10.5 in 64ths is 672.
int64_t fixed(double value, double unit) { return std::llround(value * unit); }

// Holds what changes the copy's pixels. The position enters only as quarter-pixel phases, so a
// quad moved by whole pixels finds the same copy. Opacity and blending are left out because they
// are applied when the copy is painted.
ResampledPictures::Key keyOf(const DrawQuad& quad, const PictureStore::Source& source, const cairo_matrix_t& user,
                             int quartersX, int quartersY) {
    ResampledPictures::Key key;
    key.texture = source.texture;
    key.version = source.version;
    key.tint = source.tint;
    const Rect& s = quad.source;
    const double values[] = {s.origin.x, s.origin.y, s.size.width, s.size.height, quad.size.width, quad.size.height};
    for (int i = 0; i < 6; ++i) key.values[i] = fixed(values[i], 64);
    const double linear[] = {user.xx, user.yx, user.xy, user.yy};
    // Scale and rotation get finer steps than sizes, because they are multiplied by the quad's
    // size and a small error grows across it.
    for (int i = 0; i < 4; ++i) key.values[6 + i] = fixed(linear[i], 1 << 16);
    key.values[10] = quad.flipX;
    key.values[11] = quad.flipY;
    key.values[12] = quartersX;
    key.values[13] = quartersY;
    return key;
}

// Where a copy goes: the whole pixel its box starts in, and the box's start within that pixel
// rounded to a quarter (a copy per quarter keeps a quad within an eighth of a pixel of its place).
struct Placement {
    double pixel;
    int quarters;
    double phase() const { return quarters / 4.0; }
};

// A start of 12.3 gives pixel 12 and one quarter. A start of 12.9 rounds to four quarters, which
// carries over to pixel 13 with none, so `quarters` stays within 0 to 3.
Placement placementOf(double start) {
    double pixel = std::floor(start);
    int quarters = static_cast<int>(std::lround((start - pixel) * 4));
    if (quarters == 4) pixel += 1, quarters = 0;
    return {pixel, quarters};
}

// Draws the quad from its resampled copy (made now if the copies want one); false when it is
// to be drawn directly.
bool drawResampled(const CairoTarget& target, const DrawQuad& quad, const PictureStore::Source& source,
                   const cairo_matrix_t& user, cairo_pattern_t* pattern, cairo_operator_t op,
                   ResampledPictures& copies) {
    const Box bounds = boundsInPixels(user, quad.size.width, quad.size.height);
    const Placement x = placementOf(bounds.x), y = placementOf(bounds.y);
    // The phase counts towards the size: a box 30.8 wide starting a quarter into its pixel reaches
    // 31.05 and needs 32 columns.
    const int width = static_cast<int>(std::ceil(x.phase() + bounds.width));
    const int height = static_cast<int>(std::ceil(y.phase() + bounds.height));
    // Also keeps the byte count below small; anything larger on either side is drawn directly.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    const ResampledPictures::Key key = keyOf(quad, source, user, x.quarters, y.quarters);
    ResampledPictures::Found found = copies.find(key, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Neither a copy nor a wish for one: the caller samples the picture itself this time.
    if (!found.copy && !found.makeOne) return false;
    if (!found.copy) {
        SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        {
            // Lives in its own block so that the context is gone before the surface is flushed and
            // handed over.
            ContextPtr cr(cairo_create(copy.get()));
            cairo_matrix_t shifted = user;
            // Moves the box's left edge, not the matrix origin, to the phase; the two differ once
            // the quad is mirrored or turned. With an origin at 100 and the edge at 60.3, the new
            // origin is 39.95 and the edge lands on 0.25.
            shifted.x0 += x.phase() - bounds.x;
            shifted.y0 += y.phase() - bounds.y;
            // Painted at full opacity with normal blending onto a clear surface, so one copy
            // serves quads of any opacity or operator.
            paintPattern(cr.get(), shifted, pattern, {0, 0, quad.size.width, quad.size.height}, CAIRO_OPERATOR_OVER, 1);
        }
        cairo_surface_flush(copy.get());
        found.copy = copies.keep(key, source.texture, std::move(copy));
    }
    PatternPtr copyPattern(cairo_pattern_create_for_surface(found.copy));
    cairo_matrix_t pixelsToCopy;
    // A pattern matrix leads from the target to the copy, hence the minus signs: target pixel (40,
    // 60) reads the copy's (0, 0) when the copy is placed there.
    cairo_matrix_init_translate(&pixelsToCopy, -x.pixel, -y.pixel);
    cairo_pattern_set_matrix(copyPattern.get(), &pixelsToCopy);
    // Copy and target pixels coincide, so filtering again could only blur.
    cairo_pattern_set_filter(copyPattern.get(), CAIRO_FILTER_NEAREST);
    paintPattern(target.cr, identity(), copyPattern.get(),
                 {x.pixel, y.pixel, static_cast<double>(width), static_cast<double>(height)}, op, quad.opacity);
    return true;
}

// Fetches placement and size from the commands that have a box; false for other commands and for
// empty boxes, when the outputs must not be used.
bool boxOf(const DrawCommand& command, AffineTransform& transform, Size& size) {
    if (const auto* quad = std::get_if<DrawQuad>(&command)) {
        transform = quad->transform, size = quad->size;
    } else if (const auto* rect = std::get_if<DrawRect>(&command)) {
        transform = rect->transform, size = rect->size;
    } else if (const auto* text = std::get_if<DrawText>(&command)) {
        transform = text->transform, size = text->box;
    } else {
        return false;
    }
    return size.width > 0 && size.height > 0;
}

}  // namespace

// Turns the y axis over, since cairo counts rows downwards: at height 480, y = 0 maps to 480 and y
// = 480 to 0.
cairo_matrix_t targetBase(int height) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
    return m;
}

// Maps a source and destination factor pair to the cairo operator used for it; pairs not listed
// fall back to normal blending with a log message.
cairo_operator_t operatorFor(BlendFunc blend) {
    using F = BlendFactor;
    const F s = blend.src, d = blend.dst;
    // Pictures are premultiplied, so a straight-alpha source factor draws as its premultiplied twin.
    if ((s == F::One || s == F::SrcAlpha) && d == F::OneMinusSrcAlpha) return CAIRO_OPERATOR_OVER;
    // The source adds nothing and the target keeps its share of one minus alpha, so opaque parts
    // of the picture erase.
    if (s == F::Zero && d == F::OneMinusSrcAlpha) return CAIRO_OPERATOR_DEST_OUT;
    if ((s == F::One || s == F::SrcAlpha) && d == F::One) return CAIRO_OPERATOR_ADD;
    if ((s == F::DstColor && (d == F::Zero || d == F::OneMinusSrcAlpha)) || (s == F::Zero && d == F::SrcColor))
        return CAIRO_OPERATOR_MULTIPLY;
    // Both pairs work out to s + d - s * d, so 0.5 on 0.5 gives 0.75.
    if ((s == F::One && d == F::OneMinusSrcColor) || (s == F::OneMinusDstColor && d == F::One))
        return CAIRO_OPERATOR_SCREEN;
    if (s == F::OneMinusDstAlpha && d == F::One) return CAIRO_OPERATOR_DEST_OVER;
    if (s == F::One && d == F::Zero) return CAIRO_OPERATOR_SOURCE;
    if (s == F::Zero && d == F::One) return CAIRO_OPERATOR_DEST;
    // Both factors are part of the key, so one unsupported pair does not silence the message for
    // another.
    logOnce("CairoRenderer:blend:" + std::to_string(static_cast<int>(s)) + "," + std::to_string(static_cast<int>(d)),
            "CairoRenderer: blend function (%d, %d) is drawn as normal blending", static_cast<int>(s),
            static_cast<int>(d));
    return CAIRO_OPERATOR_OVER;
}

void drawQuad(const CairoTarget& target, const DrawQuad& quad, const PictureStore::Source& source, cairo_operator_t op,
              ResampledPictures* copies) {
    const double w = quad.size.width, h = quad.size.height;
    // These checks also protect the divisions by w and h further down.
    if (!source.surface || w <= 0 || h <= 0 || quad.source.size.width <= 0 || quad.source.size.height <= 0) return;
    const cairo_matrix_t user = toPixels(target, quad.transform);
    if (!invertible(user)) return;

    const int pictureWidth = cairo_image_surface_get_width(source.surface);
    const int pictureHeight = cairo_image_surface_get_height(source.surface);
    double sx = quad.source.origin.x, sy = quad.source.origin.y;
    const double sw = quad.source.size.width, sh = quad.source.size.height;
    bool flipY = quad.flipY;
    if (source.canvas) {  // texture rows count from the canvas's bottom; the surface's from its top
        // In a surface 100 high, a part at row 10 with height 30 starts at 100 - 10 - 30 = 60. The
        // row order is reversed too, hence the toggled flip.
        sy = pictureHeight - sy - sh;
        flipY = !flipY;
    }
    // A part of a picture is sampled through a sub-surface, so that its edges never blend in the
    // neighbouring glyph or frame.
    cairo_surface_t* sampled = source.surface;
    SurfacePtr part;
    const bool isWhole = sx == 0 && sy == 0 && sw == pictureWidth && sh == pictureHeight;
    // Only parts on whole pixels and fully inside the picture qualify; a fractional part is
    // sampled from the full surface.
    if (!source.placeholder && !isWhole && whole(sx) && whole(sy) && whole(sw) && whole(sh) && sx >= 0 && sy >= 0 &&
        sx + sw <= pictureWidth && sy + sh <= pictureHeight) {
        part.reset(cairo_surface_create_for_rectangle(source.surface, sx, sy, sw, sh));
        sampled = part.get();
        // The sub-surface has its own origin at the part's corner, so the offset must not be
        // applied twice.
        sx = sy = 0;
    }
    cairo_matrix_t userToPicture;
    // User y grows upwards while picture rows grow downwards, so the unflipped case has the
    // negative y scale and starts at the part's last row. Along x, a part 100 wide on a box 50
    // wide gives a scale of 2; flipped, it gives -2 starting from 100.
    cairo_matrix_init(&userToPicture, (quad.flipX ? -sw : sw) / w, 0, 0, (flipY ? sh : -sh) / h,
                      sx + (quad.flipX ? sw : 0), sy + (flipY ? 0 : sh));
    PatternPtr pattern(cairo_pattern_create_for_surface(sampled));
    // Padding repeats the border pixels, so bilinear sampling at the edge does not mix in
    // transparency. A placeholder is tiled instead.
    cairo_pattern_set_extend(pattern.get(), source.placeholder ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);

    cairo_matrix_t pixelsToPicture;
    if (exactPixels(user, userToPicture, pixelsToPicture)) {
        // Whole pixels onto whole pixels: an exact matrix lets pixman copy instead of transform.
        cairo_pattern_set_matrix(pattern.get(), &pixelsToPicture);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        const Box box = pixelBox(user, w, h);
        // Painted under the identity because both the box and the pattern matrix are already in
        // pixels.
        paintPattern(target.cr, identity(), pattern.get(), box, op, quad.opacity);
        return;
    }
    // From here the pattern is read in user space, so it has to be painted under a matrix that
    // starts from that space, as both remaining ways do.
    cairo_pattern_set_matrix(pattern.get(), &userToPicture);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    // Operators that leave the target alone where the source is clear can take a copy's box.
    if (copies && !source.placeholder && op != CAIRO_OPERATOR_SOURCE &&
        drawResampled(target, quad, source, user, pattern.get(), op, *copies))
        return;
    paintPattern(target.cr, user, pattern.get(), {0, 0, w, h}, op, quad.opacity);
}

// Filled under the rectangle's own transform, so a rotated one keeps its shape; edges that fall
// between pixels are left to cairo's antialiasing settings.
void drawRect(const CairoTarget& target, const DrawRect& rect) {
    const cairo_matrix_t user = toPixels(target, rect.transform);
    if (!invertible(user) || rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_t* cr = target.cr;
    cairo_set_matrix(cr, &user);
    cairo_set_source_rgba(cr, rect.color.r / 255.0, rect.color.g / 255.0, rect.color.b / 255.0, rect.opacity);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, rect.size.width, rect.size.height);
    cairo_fill(cr);
}

void drawText(const CairoTarget& target, const DrawText& text) {
    const cairo_matrix_t user = toPixels(target, text.transform);
    if (!invertible(user)) return;
    // paintText receives the context already in the text's local space.
    cairo_set_matrix(target.cr, &user);
    paintText(target.cr, text);
}

// Appends one closed outline and neither clears nor fills the path, so several boxes can be
// gathered into one. Commands without a box add nothing.
void addBoxToPath(const CairoTarget& target, const DrawCommand& command) {
    AffineTransform transform;
    Size size;
    if (!boxOf(command, transform, size)) return;
    const cairo_matrix_t m = toPixels(target, transform);
    if (!invertible(m)) return;  // a flat box covers nothing
    double x[4] = {0, size.width, size.width, 0};
    double y[4] = {0, 0, size.height, size.height};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &x[i], &y[i]);
    // The determinant's sign tells which way the corners run in pixels. With targetBase's matrix
    // an unturned box gives -1 and takes the reversed order.
    const bool mirrored = m.xx * m.yy - m.xy * m.yx < 0;
    cairo_t* cr = target.cr;
    cairo_identity_matrix(cr);
    for (int k = 0; k < 4; ++k) {
        // Giving every outline the same direction matters under cairo's winding rule, where
        // overlapping boxes running in opposite directions would cancel out and leave a hole.
        const int i = mirrored ? 3 - k : k;
        if (k == 0) {
            cairo_move_to(cr, x[i], y[i]);
        } else {
            cairo_line_to(cr, x[i], y[i]);
        }
    }
    cairo_close_path(cr);
}

}  // namespace engine
