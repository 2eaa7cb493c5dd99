#include "engine/render/software/CairoDrawing.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/software/CairoText.h"

namespace engine {
namespace {

cairo_matrix_t toPixels(const CairoTarget& target, const AffineTransform& t) {
    cairo_matrix_t local;
    cairo_matrix_init(&local, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &local, &target.base);
    return result;
}

// cairo refuses singular matrices (and stops drawing); a box squashed flat shows nothing anyway.
bool invertible(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

bool nearly(double value, double wanted) { return std::abs(value - wanted) < 1e-4; }
bool whole(double value) { return nearly(value, std::round(value)); }
bool unit(double value) { return nearly(std::abs(value), 1); }

// Pixels map one to one onto picture pixels (a turn by a multiple of 90 degrees, a mirror, a
// whole-pixel shift): nearest sampling is exact there and much faster.
bool pixelExact(const cairo_matrix_t& userToPixels, const cairo_matrix_t& userToPicture) {
    cairo_matrix_t pixelsToUser = userToPixels;
    if (cairo_matrix_invert(&pixelsToUser) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &pixelsToUser, &userToPicture);
    const bool straight = unit(m.xx) && unit(m.yy) && nearly(m.xy, 0) && nearly(m.yx, 0);
    const bool turned = unit(m.xy) && unit(m.yx) && nearly(m.xx, 0) && nearly(m.yy, 0);
    return (straight || turned) && whole(m.x0) && whole(m.y0);
}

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

cairo_matrix_t targetBase(int height) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
    return m;
}

cairo_operator_t operatorFor(BlendFunc blend) {
    using F = BlendFactor;
    const F s = blend.src, d = blend.dst;
    // Pictures are premultiplied, so a straight-alpha source factor draws as its premultiplied twin.
    if ((s == F::One || s == F::SrcAlpha) && d == F::OneMinusSrcAlpha) return CAIRO_OPERATOR_OVER;
    if (s == F::Zero && d == F::OneMinusSrcAlpha) return CAIRO_OPERATOR_DEST_OUT;
    if ((s == F::One || s == F::SrcAlpha) && d == F::One) return CAIRO_OPERATOR_ADD;
    if ((s == F::DstColor && (d == F::Zero || d == F::OneMinusSrcAlpha)) || (s == F::Zero && d == F::SrcColor))
        return CAIRO_OPERATOR_MULTIPLY;
    if ((s == F::One && d == F::OneMinusSrcColor) || (s == F::OneMinusDstColor && d == F::One))
        return CAIRO_OPERATOR_SCREEN;
    if (s == F::OneMinusDstAlpha && d == F::One) return CAIRO_OPERATOR_DEST_OVER;
    if (s == F::One && d == F::Zero) return CAIRO_OPERATOR_SOURCE;
    if (s == F::Zero && d == F::One) return CAIRO_OPERATOR_DEST;
    logOnce("CairoRenderer:blend:" + std::to_string(static_cast<int>(s)) + "," + std::to_string(static_cast<int>(d)),
            "CairoRenderer: blend function (%d, %d) is drawn as normal blending", static_cast<int>(s),
            static_cast<int>(d));
    return CAIRO_OPERATOR_OVER;
}

void drawQuad(const CairoTarget& target, const DrawQuad& quad, const PictureStore::Source& source, cairo_operator_t op) {
    const double w = quad.size.width, h = quad.size.height;
    if (!source.surface || w <= 0 || h <= 0 || quad.source.size.width <= 0 || quad.source.size.height <= 0) return;
    const cairo_matrix_t user = toPixels(target, quad.transform);
    if (!invertible(user)) return;

    const int pictureWidth = cairo_image_surface_get_width(source.surface);
    const int pictureHeight = cairo_image_surface_get_height(source.surface);
    double sx = quad.source.origin.x, sy = quad.source.origin.y;
    const double sw = quad.source.size.width, sh = quad.source.size.height;
    bool flipY = quad.flipY;
    if (source.canvas) {  // texture rows count from the canvas's bottom; the surface's from its top
        sy = pictureHeight - sy - sh;
        flipY = !flipY;
    }
    // A part of a picture is sampled through a sub-surface, so that its edges never blend in the
    // neighbouring glyph or frame.
    cairo_surface_t* sampled = source.surface;
    SurfacePtr part;
    const bool isWhole = sx == 0 && sy == 0 && sw == pictureWidth && sh == pictureHeight;
    if (!source.placeholder && !isWhole && whole(sx) && whole(sy) && whole(sw) && whole(sh) && sx >= 0 && sy >= 0 &&
        sx + sw <= pictureWidth && sy + sh <= pictureHeight) {
        part.reset(cairo_surface_create_for_rectangle(source.surface, sx, sy, sw, sh));
        sampled = part.get();
        sx = sy = 0;
    }
    cairo_matrix_t userToPicture;
    cairo_matrix_init(&userToPicture, (quad.flipX ? -sw : sw) / w, 0, 0, (flipY ? sh : -sh) / h,
                      sx + (quad.flipX ? sw : 0), sy + (flipY ? 0 : sh));
    PatternPtr pattern(cairo_pattern_create_for_surface(sampled));
    cairo_pattern_set_matrix(pattern.get(), &userToPicture);
    cairo_pattern_set_extend(pattern.get(), source.placeholder ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(),
                             pixelExact(user, userToPicture) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);

    cairo_t* cr = target.cr;
    cairo_set_matrix(cr, &user);
    cairo_set_source(cr, pattern.get());
    cairo_set_operator(cr, op);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    if (quad.opacity >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, quad.opacity);
        cairo_restore(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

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
    cairo_set_matrix(target.cr, &user);
    paintText(target.cr, text);
}

void addBoxToPath(const CairoTarget& target, const DrawCommand& command) {
    AffineTransform transform;
    Size size;
    if (!boxOf(command, transform, size)) return;
    const cairo_matrix_t m = toPixels(target, transform);
    if (!invertible(m)) return;  // a flat box covers nothing
    double x[4] = {0, size.width, size.width, 0};
    double y[4] = {0, 0, size.height, size.height};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &x[i], &y[i]);
    const bool mirrored = m.xx * m.yy - m.xy * m.yx < 0;
    cairo_t* cr = target.cr;
    cairo_identity_matrix(cr);
    for (int k = 0; k < 4; ++k) {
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
