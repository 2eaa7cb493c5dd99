#pragma once
// Picture textures by path for nodes that name their pictures rather than hold a texture (armature
// bones, widgets, bitmap-font pages), looked up in the TextureCache once and then remembered.
//
// The memory is dropped at the start of a frame whenever the search paths or the number of
// textures in the cache have changed since the last frame (a purge, a new search path), so the
// lookups follow the cache. Nothing is retained: the cache and the sprites decide what lives.
// Render thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

class PictureLookup {
public:
    // Call once per frame before the first lookup.
    void beginFrame();
    // Null for an empty path (nothing to show); otherwise never null (a missing picture is the
    // cache's placeholder texture).
    Texture2D* find(const std::string& path);

private:
    std::unordered_map<std::string, WeakRef<Texture2D>> m_textures;
    std::vector<std::string> m_searchPaths;
    size_t m_cacheCount = 0;
};

}  // namespace engine
