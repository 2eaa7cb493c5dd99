/*
 * Helpers that draw on a cairo context. The path builders add shapes to the current path, and the
 * fill and stroke functions then colour that path and clear it unless told to preserve it.
 * Shadows, glows and blurs run the caller's drawing once on an off-screen layer, turn the layer's
 * alpha into a blurred mask and paint the result back in device pixels. Text uses one font face
 * held in file-level globals, so loadFont has to succeed before anything is measured or captioned.
 * Layers and paintPixels ask the target for its size or bytes, so the context must sit on an image
 * surface.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace picgen {

// ---- colours ------------------------------------------------------------------------------

Color rgb(unsigned hex, double alpha) {
    // Each channel is masked to 8 bits, so bits above the low 24 are ignored: 0xfff1c4 gives
    // 255/255, 241/255 and 196/255.
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Linear in all four channels with no clamping, so a t outside 0..1 extrapolates past the end
// colours.
Color mix(Color from, Color to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color shade(Color c, double t) {
    // The target takes the alpha of c, so mixing leaves alpha as it was. For example, grey 0.5
    // with t = -0.2 moves a fifth of the way to black and becomes 0.4.
    const Color target = t >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, std::fabs(t));
}

Color withAlpha(Color c, double alpha) {
    c.a = alpha;
    return c;
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// ---- paths ----------------------------------------------------------------------------------

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is capped at half the shorter side so that opposite corners cannot overlap: a 40
    // × 20 box asked for radius 30 gets 10 and becomes a capsule. A negative radius becomes 0,
    // which gives square corners.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    // Without a new sub-path, cairo would join the previous current point to the start of the
    // first arc. The straight sides need no calls of their own, because each arc is linked to the
    // end of the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Appends a unit circle under a scaled matrix. Both radii must be non-zero, since cairo rejects a
// scale that cannot be inverted and the context then stays in an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore, as it is not part of the saved state. Restoring here means a
    // later stroke has an even width instead of one stretched by rx and ry.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg,
              double roundness) {
    const int n = points * 2;
    std::vector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        // Vertices are half a tip apart, even ones on the outer radius and odd ones on the inner.
        // The -90 turns the first tip upwards, as y grows downwards: with 5 points the angles run
        // -90, -54, -18 and so on.
        const double angle = (rotationDeg - 90) * M_PI / 180 + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        xs[i] = cx + r * std::cos(angle);
        ys[i] = cy + r * std::sin(angle);
    }
    cairo_new_sub_path(cr);
    if (roundness <= 0) {
        for (int i = 0; i < n; ++i) cairo_line_to(cr, xs[i], ys[i]);
        cairo_close_path(cr);
        return;
    }
    // Each corner is cut at `roundness` / 2 of its edges and bridged by a quadratic-like curve.
    const double k = std::min(roundness, 1.0) / 2;
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    for (int i = 0; i < n; ++i) {
        const int prev = (i + n - 1) % n, next = (i + 1) % n;
        const double ax = lerp(xs[i], xs[prev], k), ay = lerp(ys[i], ys[prev], k);
        const double bx = lerp(xs[i], xs[next], k), by = lerp(ys[i], ys[next], k);
        if (i == 0)
            cairo_move_to(cr, ax, ay);
        else
            cairo_line_to(cr, ax, ay);
        // Both control points lie about two thirds of the way to the corner, which is how a
        // quadratic curve with its control point at the corner is written as a cubic.
        cairo_curve_to(cr, lerp(ax, xs[i], 0.66), lerp(ay, ys[i], 0.66), lerp(bx, xs[i], 0.66),
                       lerp(by, ys[i], 0.66), bx, by);
    }
    cairo_close_path(cr);
}

void smoothClosed(cairo_t* cr, std::initializer_list<double> xy) {
    const std::vector<double> v(xy);
    // The list is flat x, y pairs, so an odd trailing value is ignored. Fewer than three points
    // add nothing to the path.
    const int n = static_cast<int>(v.size() / 2);
    if (n < 3) return;
    // Indices wrap round the closed curve. The loop below asks for i - 1 up to i + 2, that is -1
    // to n + 1, and adding n first keeps the remainder from going negative.
    auto px = [&](int i) { return v[2 * ((i + n) % n)]; };
    auto py = [&](int i) { return v[2 * ((i + n) % n) + 1]; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px(0), py(0));
    for (int i = 0; i < n; ++i) {
        // The tangent at a point is half the vector between its two neighbours, and a Bézier
        // handle is a third of the tangent, hence the sixth. With neighbours at x = 0 and 60
        // around a point at 30, the handle sits at 40. Adjacent segments share the tangent, so the
        // joins have no kink.
        const double c1x = px(i) + (px(i + 1) - px(i - 1)) / 6, c1y = py(i) + (py(i + 1) - py(i - 1)) / 6;
        const double c2x = px(i + 1) - (px(i + 2) - px(i)) / 6, c2y = py(i + 1) - (py(i + 2) - py(i)) / 6;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, px(i + 1), py(i + 1));
    }
    cairo_close_path(cr);
}

// ---- gradients ------------------------------------------------------------------------------

namespace {

// Takes ownership of the raw pattern: the returned pointer destroys it.
PatternPtr withStops(cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    return PatternPtr(pattern, cairo_pattern_destroy);
}

}  // namespace

PatternPtr linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

PatternPtr radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void fill(cairo_t* cr, const PatternPtr& pattern, bool preserve) {
    // cairo takes its own reference to the source, so callers may pass a temporary pattern.
    cairo_set_source(cr, pattern.get());
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

void fill(cairo_t* cr, Color c, bool preserve) {
    setColor(cr, c);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

// Width, join and cap are set without a save, so they stay on the context after the call.
void stroke(cairo_t* cr, Color c, double width, bool preserve) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

PatternPtr bodyShade(double cx, double cy, double radius, Color base) {
    // The inner circle is the off-centre highlight and the outer one is the body. For radius 100
    // the light starts in a circle of radius 5 at (-35, -40) from the centre and ends at radius
    // 105, so the last and darkest stop falls just outside the body's edge.
    return radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, cx, cy, radius * 1.05,
                  {{0, shade(base, 0.45)}, {0.45, base}, {0.85, shade(base, -0.2)}, {1, shade(base, -0.35)}});
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    cairo_scale(cr, rx, ry);
    // Drawing a unit circle in the rotated, scaled space stretches the gradient together with the
    // shape. The circle joins whatever path is already pending, and the fill then clears it all,
    // so call this with an empty path.
    circle(cr, 0, 0, 1);
    fill(cr, radial(0, -0.2, 0.05, 0, 0, 1, {{0, rgb(0xffffff, alpha)}, {0.6, rgb(0xffffff, alpha * 0.55)},
                                            {1, rgb(0xffffff, 0)}}));
    cairo_restore(cr);
}

// ---- layers -----------------------------------------------------------------------------------

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

SurfacePtr newSurface(cairo_format_t format, int w, int h) {
    return SurfacePtr(cairo_image_surface_create(format, w, h), cairo_surface_destroy);
}

// Draws `draw` on a transparent layer of the target's size, with the target's transform.
SurfacePtr layerOf(cairo_t* cr, const Drawing& draw) {
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    SurfacePtr layer = newSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lcr = cairo_create(layer.get());
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Only the transform is carried over. Font, colour, line settings and clip start at cairo's
    // defaults, so the drawing has to set what it needs itself.
    cairo_set_matrix(lcr, &m);
    draw(lcr);
    cairo_destroy(lcr);
    cairo_surface_flush(layer.get());
    return layer;
}

// One horizontal and one vertical running-sum pass over 8-bit values.
void boxBlur(std::vector<uint8_t>& v, int w, int h, int radius) {
    if (radius < 1) return;
    std::vector<uint8_t> tmp(v.size());
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        int sum = 0;
        // The window for x = 0 is summed with indices clamped to the row, so edge pixels repeat
        // outwards and shapes touching the border do not fade there.
        for (int x = -radius; x <= radius; ++x) sum += v[y * w + std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            // Adding half the span rounds to nearest. With radius 1 the row 0, 0, 255, 0, 0
            // becomes 0, 85, 85, 85, 0.
            tmp[y * w + x] = static_cast<uint8_t>((sum + span / 2) / span);
            // Slides the window one pixel by adding the value entering on the right and dropping
            // the one leaving on the left, so the cost per pixel does not grow with the radius.
            sum += v[y * w + std::min(x + radius + 1, w - 1)] - v[y * w + std::max(x - radius, 0)];
        }
    }
    // The vertical pass reads the horizontal result from tmp and writes back into v, so it never
    // reads a value it has already replaced.
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int y = -radius; y <= radius; ++y) sum += tmp[std::clamp(y, 0, h - 1) * w + x];
        for (int y = 0; y < h; ++y) {
            v[y * w + x] = static_cast<uint8_t>((sum + span / 2) / span);
            sum += tmp[std::min(y + radius + 1, h - 1) * w + x] - tmp[std::max(y - radius, 0) * w + x];
        }
    }
}

// The layer's alpha, blurred three times (close to a Gaussian of `blur` radius), as an A8 mask.
SurfacePtr blurredCoverage(cairo_surface_t* layer, double blur) {
    const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    const unsigned char* data = cairo_image_surface_get_data(layer);
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            // An ARGB32 pixel is a 32-bit word in native byte order. Copying it whole and shifting
            // finds alpha in the top byte on any endianness.
            std::copy(data + y * stride + x * 4, data + y * stride + x * 4 + 4, reinterpret_cast<unsigned char*>(&px));
            alpha[y * w + x] = static_cast<uint8_t>(px >> 24);
        }
    // Each of the three passes uses half the blur, rounded: blur 8 gives radius 4, so coverage
    // spreads up to 12 pixels. The minimum of 1 means that even blur 0 softens slightly.
    const int pass = std::max(1, static_cast<int>(std::lround(blur / 2)));
    for (int i = 0; i < 3; ++i) boxBlur(alpha, w, h, pass);
    SurfacePtr mask = newSurface(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(mask.get());
    unsigned char* out = cairo_image_surface_get_data(mask.get());
    const int outStride = cairo_image_surface_get_stride(mask.get());
    // Copied row by row because A8 rows are padded for alignment and the stride can exceed w.
    for (int y = 0; y < h; ++y) std::copy(&alpha[y * w], &alpha[y * w] + w, out + y * outStride);
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

void paintMask(cairo_t* cr, cairo_surface_t* mask, double dx, double dy, Color color) {
    cairo_save(cr);
    // The mask is already in device pixels, since the layer was drawn with the target's transform.
    // Applying that transform again would move it twice. It also means dx and dy are device
    // pixels, unaffected by any scale on the context.
    cairo_identity_matrix(cr);
    setColor(cr, color);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
}

void paintLayer(cairo_t* cr, cairo_surface_t* layer) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void withShadow(cairo_t* cr, double dx, double dy, double blur, Color shadow, const Drawing& draw) {
    SurfacePtr layer = layerOf(cr, draw);
    SurfacePtr mask = blurredCoverage(layer.get(), blur);
    // The shadow goes down first so that the sharp layer covers it.
    paintMask(cr, mask.get(), dx, dy, shadow);
    paintLayer(cr, layer.get());
}

void withGlow(cairo_t* cr, double blur, Color glow, const Drawing& draw) { withShadow(cr, 0, 0, blur, glow, draw); }

void blurred(cairo_t* cr, double blur, Color color, const Drawing& draw) {
    SurfacePtr layer = layerOf(cr, draw);
    SurfacePtr mask = blurredCoverage(layer.get(), blur);
    paintMask(cr, mask.get(), 0, 0, color);
}

// ---- text -----------------------------------------------------------------------------------

namespace {

// Filled once by loadFont and kept from then on. The cairo face draws through gFace, so gFace and
// gLibrary must outlive it.
FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
cairo_font_face_t* gFontFace = nullptr;

}  // namespace

bool loadFont(const std::string& path) {
    // Once a face exists the path is ignored, so a second font cannot replace the first.
    if (gFontFace) return true;
    if (FT_Init_FreeType(&gLibrary) != 0) return false;
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0) return false;
    gFontFace = cairo_ft_font_face_create_for_ft_face(gFace, 0);
    return cairo_font_face_status(gFontFace) == CAIRO_STATUS_SUCCESS;
}

void useFont(cairo_t* cr, double size) {
    // With no face loaded this is null, and cairo falls back to its default font.
    cairo_set_font_face(cr, gFontFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

InkBox measure(cairo_t* cr, const std::string& text, double size) {
    // The save and restore keep the caller's font settings unchanged.
    cairo_save(cr);
    useFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

double fitSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double maxSize) {
    // With hinting off, ink grows in proportion to size, so one measurement at 100 is enough. Ink
    // of 250 × 70 in a 100 × 35 box allows 40 by width and 50 by height, so the result is 40, or
    // maxSize if that is smaller.
    const InkBox box = measure(cr, text, 100);
    // Empty text or spaces have no ink, and dividing by it would be meaningless.
    if (box.width <= 0 || box.height <= 0) return maxSize;
    return std::min({maxSize, maxWidth / box.width * 100, maxHeight / box.height * 100});
}

void caption(cairo_t* cr, const std::string& text, double size, double cx, double cy, const CaptionStyle& style,
             bool inkCentred) {
    const InkBox box = measure(cr, text, size);
    const InkBox capital = inkCentred ? box : measure(cr, "H", size);
    // Converts the wanted centre into a pen position by removing the ink's offset from the pen.
    // With box.x = 2, width 40 and cx = 100, x is 78 and the ink spans 80 to 120. Vertical
    // bearings are negative above the baseline: a capital with y = -70 and height 70 at cy = 50
    // puts the baseline at 85.
    const double x = cx - box.width / 2 - box.x, y = cy - capital.height / 2 - capital.y;
    cairo_save(cr);
    useFont(cr, size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadowOffset > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColor(cr, style.shadow);
        // The copy is filled and also stroked at the outline width, so that its silhouette matches
        // the outlined letters above it.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        // The outline is stroked before the fill, which then covers its inner half and keeps the
        // letters at full weight.
        cairo_stroke_preserve(cr);
    }
    fill(cr, linear(0, cy - box.height / 2, 0, cy + box.height / 2, {{0, style.top}, {1, style.bottom}}));
    cairo_restore(cr);
}

// ---- pixel fills ----------------------------------------------------------------------------

void paintPixels(cairo_t* cr, int w, int h, const std::function<Color(double x, double y)>& shadeAt) {
    cairo_surface_t* target = cairo_get_target(cr);
    // Pending drawing must reach the surface before its bytes are touched directly, and the
    // mark_dirty at the end tells cairo that they changed. Pixels are overwritten without
    // blending, ignoring the context's transform and clip, and w and h must not exceed the
    // surface.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    constexpr int kSamples = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 × 4 grid, at offsets 0.125, 0.375, 0.625
                    // and 0.875.
                    const Color c = shadeAt(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    // Weighting by alpha produces the premultiplied values ARGB32 stores and keeps
                    // transparent samples from tinting an edge. If 8 of 16 samples are opaque red
                    // and the rest clear, alpha and red both average 0.5 and are stored as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const double n = kSamples * kSamples;
            auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            const uint32_t px = byte(a / n) << 24 | byte(r / n) << 16 | byte(g / n) << 8 | byte(b / n);
            std::copy(reinterpret_cast<const unsigned char*>(&px), reinterpret_cast<const unsigned char*>(&px) + 4,
                      data + y * stride + x * 4);
        }
    cairo_surface_mark_dirty(target);
}

}  // namespace picgen
