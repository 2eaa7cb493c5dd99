/*
 * Finds the cairo surface that a quad should sample, decoding, tinting or reusing pixels as
 * needed. For an ordinary picture find() is enough, as it loads on first use. A canvas has to be
 * filled beforehand: reuseCanvas() is asked first, and when it says no, canvasTarget(), the
 * drawing and canvasRendered() follow in that order. New pixels get a new version number, which
 * makes tinted copies of the old ones stale. endFrame() closes the frame and resets the marks that
 * decide which canvases stay.
 */
#include "engine/render/software/PictureStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/software/PictureDecoder.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// Tinted copies kept before starting afresh: a colour animation makes a new copy every frame.
constexpr size_t kMaxTintedBytes = 64u << 20;

// Packs the tint into one number for the map key: r 255, g 128, b 0 gives 0xff8000.
uint32_t packed(Color3B c) { return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b; }

bool isWhite(Color3B c) { return c == colors::white; }

SurfacePtr tintedCopy(cairo_surface_t* source, Color3B tint) {
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(source);
    cairo_surface_flush(copy.get());
    const unsigned char* from = cairo_image_surface_get_data(source);
    unsigned char* to = cairo_image_surface_get_data(copy.get());
    const int fromStride = cairo_image_surface_get_stride(source);
    const int toStride = cairo_image_surface_get_stride(copy.get());
    const uint32_t r = tint.r, g = tint.g, b = tint.b;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(from + y * fromStride);
        auto* out = reinterpret_cast<uint32_t*>(to + y * toStride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied channels times the tint stay premultiplied: alpha is unchanged.
            const uint32_t p = in[x];
            // Adding 127 before the division rounds to nearest: 128 tinted by 128 is (16384 + 127)
            // / 255 = 64. A tint of 255 returns the channel unchanged, and no result is larger
            // than the channel it came from, so none exceeds alpha.
            const uint32_t pr = ((p >> 16 & 0xff) * r + 127) / 255;
            const uint32_t pg = ((p >> 8 & 0xff) * g + 127) / 255;
            const uint32_t pb = ((p & 0xff) * b + 127) / 255;
            out[x] = (p & 0xff000000u) | pr << 16 | pg << 8 | pb;
        }
    }
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

}  // namespace

PictureStore::PictureStore() : m_placeholder(createPlaceholderSurface()) {}

PictureStore::Entry* PictureStore::entryFor(Texture2D* texture) {
    auto found = m_entries.find(texture);
    if (found == m_entries.end()) return nullptr;
    if (found->second.owner.get() == texture) return &found->second;
    m_entries.erase(found);  // a freed texture's address, taken by a new one
    return nullptr;
}

PictureStore::Entry& PictureStore::load(Texture2D* texture) {
    Entry& entry = m_entries[texture];
    entry.owner = texture;
    const std::vector<unsigned char> bytes = FileUtils::instance().getDataFromFile(texture->getPath());
    // A failed decode stays in the entry as a null surface, so find() goes on showing the
    // placeholder without reading the file again for every quad.
    entry.surface = decodePicture(bytes.data(), bytes.size());
    entry.version = m_nextVersion++;
    if (!entry.surface)
        logOnce("CairoRenderer:" + texture->getPath(), "CairoRenderer: cannot decode picture \"%s\"; showing a placeholder",
                texture->getPath().c_str());
    return entry;
}

PictureStore::Source PictureStore::find(Texture2D* texture, Color3B tint) {
    const Source placeholder{m_placeholder.get(), true, false};
    if (!texture || texture->isMissing()) return placeholder;
    Entry* entry = entryFor(texture);
    if (!entry) {
        if (texture->isCanvas()) return {};  // never rendered: shows nothing
        entry = &load(texture);
    }
    // Set for pictures too, though endFrame() lets it decide only about canvases.
    entry->usedThisFrame = true;
    if (!entry->surface) return placeholder;
    // White would multiply every channel by one, so the untinted surface itself serves and no copy
    // is made.
    cairo_surface_t* surface = isWhite(tint) ? entry->surface.get() : tinted(texture, *entry, tint);
    return {surface, false, texture->isCanvas(), texture, entry->version, tint};
}

cairo_surface_t* PictureStore::tinted(Texture2D* texture, const Entry& entry, Color3B tint) {
    // The key holds no version, so each texture and tint pair has one slot: a redrawn canvas finds
    // its old copy here, fails the version test and has the copy replaced.
    Tinted& copy = m_tinted[{texture, packed(tint)}];
    if (copy.surface && copy.owner.get() == texture && copy.version == entry.version) return copy.surface.get();
    // Tested before the new copy is made, so the total may pass the limit by the copy added last.
    if (m_tintedBytes > kMaxTintedBytes) {
        m_tinted.clear();
        m_tintedBytes = 0;
        // clear() destroyed the entry that `copy` refers to, so the lookup starts again; with the
        // total at 0 it cannot reach this branch a second time.
        return tinted(texture, entry, tint);
    }
    // An outdated copy's bytes come off before its surface is replaced, which keeps m_tintedBytes
    // equal to the sum of the copies held.
    if (copy.surface) m_tintedBytes -= surfaceBytes(copy.surface.get());
    copy.owner = texture;
    copy.version = entry.version;
    copy.surface = tintedCopy(entry.surface.get(), tint);
    m_tintedBytes += surfaceBytes(copy.surface.get());
    return copy.surface.get();
}

bool PictureStore::reuseCanvas(const Texture2D* canvas, const DrawCommand* first, const DrawCommand* last,
                               const std::unordered_set<const Texture2D*>& changed) {
    auto found = m_entries.find(canvas);
    if (found == m_entries.end() || found->second.owner.get() != canvas || !found->second.surface) return false;
    Entry& entry = found->second;
    if (!std::equal(first, last, entry.renderedFrom.begin(), entry.renderedFrom.end())) return false;
    // Equal commands are not enough: another canvas shown inside this one may have new pixels
    // although its quad compares equal.
    const bool showsChanged = std::any_of(first, last, [&](const DrawCommand& command) {
        const auto* quad = std::get_if<DrawQuad>(&command);
        return quad && changed.count(quad->texture.get());
    });
    if (showsChanged) return false;
    entry.usedThisFrame = true;
    return true;
}

cairo_surface_t* PictureStore::canvasTarget(Texture2D* canvas, int width, int height) {
    Entry* entry = entryFor(canvas);
    if (!entry) {
        entry = &m_entries[canvas];
        entry->owner = canvas;
    }
    cairo_surface_t* surface = entry->surface.get();
    if (!surface || cairo_image_surface_get_width(surface) != width || cairo_image_surface_get_height(surface) != height)
        entry->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // The list stays empty until canvasRendered() fills it, so reuseCanvas() cannot match a
    // canvas's block of commands to a surface that is still being drawn.
    entry->renderedFrom.clear();
    entry->usedThisFrame = true;
    return entry->surface.get();
}

void PictureStore::canvasRendered(const Texture2D* canvas, const DrawCommand* first, const DrawCommand* last) {
    auto found = m_entries.find(canvas);
    if (found == m_entries.end()) return;
    found->second.renderedFrom.assign(first, last);
    // A surface reused at the same size has new pixels all the same; the new version tells
    // tinted() so.
    found->second.version = m_nextVersion++;
}

void PictureStore::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Texture2D* owner = it->second.owner.get();
        // Canvas surfaces are large and change: keep only those the frame showed.
        const bool keep = owner && (!owner->isCanvas() || it->second.usedThisFrame);
        if (!keep) {
            it = m_entries.erase(it);
            continue;
        }
        it->second.usedThisFrame = false;
        ++it;
    }
    for (auto it = m_tinted.begin(); it != m_tinted.end();) {
        // Copies of living textures stay even when the frame did not use them; they go when
        // tinted() passes its limit or in clear().
        if (it->second.owner) {
            ++it;
            continue;
        }
        if (it->second.surface) m_tintedBytes -= surfaceBytes(it->second.surface.get());
        it = m_tinted.erase(it);
    }
}

// The placeholder and m_nextVersion are left alone, so pictures loaded later do not repeat the
// versions given out before.
void PictureStore::clear() {
    m_entries.clear();
    m_tinted.clear();
    m_tintedBytes = 0;
}

}  // namespace engine
