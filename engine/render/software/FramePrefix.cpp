/*
 * Compares a frame's opening drawing commands with the last frame's, so that the renderer can
 * start from a stored picture instead of drawing them again. repeated() gives the count that
 * usable() needs, and restore() may run only when usable() is not 0. take() stores a new snapshot,
 * while remember() overwrites the old command list, so repeated() has to run before it.
 */
#include "engine/render/software/FramePrefix.h"

#include <algorithm>

namespace engine {
namespace {

bool isDrawing(const DrawCommand& command) {
    return std::holds_alternative<DrawQuad>(command) || std::holds_alternative<DrawRect>(command) ||
           std::holds_alternative<DrawText>(command);
}

// Up to the first clip (or anything else that is not a plain drawing).
const DrawCommand* endOfPlainDrawing(const DrawCommand* first, const DrawCommand* last) {
    return std::find_if_not(first, last, isDrawing);
}

}  // namespace

size_t FramePrefix::repeated(const DrawCommand* first, const DrawCommand* last,
                             const std::unordered_set<const Texture2D*>& changedCanvases) const {
    last = endOfPlainDrawing(first, last);
    const size_t count = std::min(static_cast<size_t>(last - first), m_last.size());
    for (size_t k = 0; k < count; ++k) {
        if (!(first[k] == m_last[k])) return k;
        // An equal command can still show different pixels: a canvas redrawn this frame keeps its
        // texture, so the prefix ends at the first quad that shows it.
        const auto* quad = std::get_if<DrawQuad>(&first[k]);
        if (quad && changedCanvases.count(quad->texture.get())) return k;
    }
    return count;
}

// All or nothing: a snapshot of 40 commands serves a frame that repeats 40 or more, while one that
// repeats 25 gets 0, as the other 15 cannot be taken back out of the picture.
size_t FramePrefix::usable(size_t repeated, int width, int height) const {
    if (!m_snapshot || m_length == 0 || repeated < m_length) return 0;
    const bool sameSize = cairo_image_surface_get_width(m_snapshot.get()) == width &&
                          cairo_image_surface_get_height(m_snapshot.get()) == height;
    return sameSize ? m_length : 0;
}

void FramePrefix::restore(cairo_surface_t* frame) const {
    ContextPtr cr(cairo_create(frame));
    // SOURCE replaces the target's pixels, alpha included, so nothing already in `frame` shows
    // through.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), m_snapshot.get(), 0, 0);
    cairo_paint(cr.get());
}

void FramePrefix::take(cairo_surface_t* frame, size_t length) {
    const int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    if (!m_snapshot || cairo_image_surface_get_width(m_snapshot.get()) != width ||
        cairo_image_surface_get_height(m_snapshot.get()) != height)
        m_snapshot.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(frame);
    {
        ContextPtr cr(cairo_create(m_snapshot.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), frame, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(m_snapshot.get());
    m_length = length;
}

void FramePrefix::remember(const DrawCommand* first, const DrawCommand* last, size_t repeated) {
    last = endOfPlainDrawing(first, last);
    // With 25 repeated, the first 25 stay and only the commands from the 26th on are copied in.
    m_last.resize(std::min(repeated, m_last.size()));
    m_last.insert(m_last.end(), first + m_last.size(), last);
    if (m_length > repeated) m_snapshot.reset();  // a snapshot of commands this frame no longer has
}

size_t FramePrefix::snapshotBytes() const {
    return m_snapshot ? surfaceBytes(m_snapshot.get()) : 0;
}

void FramePrefix::clear() {
    m_last.clear();
    m_snapshot.reset();
    m_length = 0;
}

}  // namespace engine
