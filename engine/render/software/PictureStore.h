#pragma once
// The cairo renderer's textures: decoded pictures, rendered canvases and tinted copies, by texture.
//
// Pictures are read through FileUtils by the texture's path and decoded once; a missing texture,
// or one that does not decode (logged once per path), shows the placeholder. Canvases are rendered
// by the renderer into surfaces kept here, stored top row first (the renderer turns a canvas's
// bottom-first texture rows around when it samples them); a canvas whose block of commands is the
// same as last time keeps its surface.
// Textures are not retained: entries are keyed by address and hold a weak handle, so a freed
// texture whose address comes back is never mistaken for the old one. endFrame() forgets freed
// textures and the canvases the frame did not show; tinted copies are dropped all at once when
// they pass 64 MB. Render thread only.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/software/CairoHandles.h"

namespace engine {

class PictureStore {
public:
    struct Source {
        cairo_surface_t* surface = nullptr;  // null: a canvas with nothing rendered (nothing to show)
        bool placeholder = false;            // sample with a repeating pattern
        bool canvas = false;                 // rows are the other way round from texture rows
        Texture2D* texture = nullptr;        // whose pixels these are (null for the placeholder)
        unsigned version = 0;                // of those pixels: changes whenever they do
        Color3B tint = colors::white;        // multiplied into them
    };

    PictureStore();

    // What a quad of `texture` samples, its colours multiplied by `tint`.
    Source find(Texture2D* texture, Color3B tint);

    // ---- canvases ----
    // True (and the canvas counts as shown this frame) when it was last rendered from exactly these
    // commands (its CanvasBegin to its CanvasEnd) and they show no canvas in `changed`.
    bool reuseCanvas(const Texture2D* canvas, const DrawCommand* first, const DrawCommand* last,
                     const std::unordered_set<const Texture2D*>& changed);
    // A surface of the canvas's size to render it into (contents unspecified).
    cairo_surface_t* canvasTarget(Texture2D* canvas, int width, int height);
    void canvasRendered(const Texture2D* canvas, const DrawCommand* first, const DrawCommand* last);

    void endFrame();
    void clear();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        WeakRef<Texture2D> owner;
        SurfacePtr surface;
        unsigned version = 0;                 // changes whenever the surface's pixels do
        std::vector<DrawCommand> renderedFrom;  // canvases
        bool usedThisFrame = false;
    };
    struct Tinted {
        WeakRef<Texture2D> owner;
        SurfacePtr surface;
        unsigned version = 0;
    };

    Entry* entryFor(Texture2D* texture);
    Entry& load(Texture2D* texture);
    cairo_surface_t* tinted(Texture2D* texture, const Entry& entry, Color3B tint);

    SurfacePtr m_placeholder;
    std::unordered_map<const Texture2D*, Entry> m_entries;
    std::map<std::pair<const Texture2D*, uint32_t>, Tinted> m_tinted;
    size_t m_tintedBytes = 0;
    unsigned m_nextVersion = 1;  // shared by all entries, so a re-made entry never repeats an old version
};

}  // namespace engine
