/*
 * Resolves picture paths through the TextureCache and remembers the answers until the search paths
 * or the cache's texture count change.
 */
#include "engine/render/PictureLookup.h"

#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace engine {

void PictureLookup::beginFrame() {
    const auto& paths = FileUtils::instance().searchPaths();
    const size_t count = TextureCache::instance().textureCount();
    if (paths == m_searchPaths && count == m_cacheCount) return;
    m_textures.clear();
    m_searchPaths = paths;
    m_cacheCount = count;
}

Texture2D* PictureLookup::find(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = m_textures.find(path);
    // An entry whose weak reference has gone null counts as a miss and is looked up again.
    if (found != m_textures.end() && found->second) return found->second.get();
    TextureCache& cache = TextureCache::instance();
    Texture2D* texture = cache.addImage(path);
    m_textures[path] = texture;
    // Otherwise the next beginFrame would take this addition for an outside change and forget
    // everything.
    m_cacheCount = cache.textureCount();  // a first lookup may have added it
    return texture;
}

}  // namespace engine
