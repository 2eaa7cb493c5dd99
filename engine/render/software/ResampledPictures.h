#pragma once
// The cairo renderer's copies of pictures already resampled to the scale and turn they are drawn
// at, so that a quad drawn the same way again costs a whole-pixel blit instead of a filtered,
// transformed composite. Internal to the renderer.
//
// A copy is the quad drawn at its scale and turn (bilinear, as a direct draw samples it) from the
// start of its box within its first pixel, rounded to a quarter pixel; it is blitted at whole
// pixels, so a quad drawn from a copy sits within an eighth of a pixel of where a direct draw puts it.
// Keys: the texture and the version of its pixels (a canvas drawn again is a new version), the
// tint, the picture rectangle, the box, the mirrors, the linear part of the quad's matrix to
// pixels and that quarter; never the whole pixel, so a piece that moves keeps its copies. A copy is made on a key's
// second sighting within two frames: a quad drawn once, or one whose scale changes every frame
// (an animation), is drawn directly and costs no copy.
// Bounds: copies of up to kMaxCopyBytes each, kMaxBytes in all; when a new copy does not fit, the
// copies least recently used (never one used this frame) go first. endFrame() drops copies whose
// texture is freed and copies unused for kIdleFrames frames. Entries hold weak handles, so a
// freed texture whose address comes back never finds the old texture's copies. Render thread only.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"
#include "engine/render/software/CairoHandles.h"

namespace engine {

class ResampledPictures {
public:
    static constexpr size_t kMaxBytes = 24u << 20;
    static constexpr size_t kMaxCopyBytes = 2u << 20;
    static constexpr uint64_t kIdleFrames = 30;

    struct Key {
        const Texture2D* texture = nullptr;
        unsigned version = 0;
        Color3B tint = colors::white;
        // Picture rectangle, box, the matrix's linear part (xx, yx, xy, yy) in fixed point; the
        // mirrors; the box's start within its first pixel, in quarters.
        int64_t values[14] = {};
        bool operator==(const Key& other) const;
    };
    struct Found {
        cairo_surface_t* copy = nullptr;  // the copy, when there is one
        bool makeOne = false;             // no copy yet, but one of `bytes` is wanted now
    };

    // Looks the key up and counts a sighting; `bytes` is what its copy would take.
    Found find(const Key& key, size_t bytes);
    // Keeps a copy made after find() asked for one; returns it.
    cairo_surface_t* keep(const Key& key, Texture2D* owner, SurfacePtr copy);

    void endFrame();
    void clear();
    size_t size() const { return m_copies.size(); }
    size_t bytes() const { return m_bytes; }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Copy {
        WeakRef<Texture2D> owner;
        SurfacePtr surface;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };

    bool makeRoom(size_t bytes);
    void erase(std::unordered_map<Key, Copy, KeyHash>::iterator it);

    std::unordered_map<Key, Copy, KeyHash> m_copies;
    std::unordered_map<Key, uint64_t, KeyHash> m_sightings;  // keys without a copy: last frame seen
    size_t m_bytes = 0;
    uint64_t m_frame = 1;
};

}  // namespace engine
