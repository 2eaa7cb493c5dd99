/*
 * Maps a requested name to a full path, and that path to one shared texture. A request tries the
 * name table first, then resolves the name and looks under the full path, and only then loads.
 * Loading uses a remembered size if there is one and otherwise reads the picture's header. The
 * tables keyed by name hold good for one version of the search paths, which resolve() checks
 * before it uses them.
 */
#include "engine/nodes/TextureCache.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/nodes/PictureHeader.h"
#include "engine/services/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::resolve(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    if (m_foundPathsVersion != files.searchPathsVersion()) {
        // m_textures stays: its keys are full paths, so a name that now leads elsewhere simply
        // finds another entry.
        m_foundPaths.clear();
        m_pictureSizes.clear();
        m_texturesByName.clear();
        m_foundPathsVersion = files.searchPathsVersion();
    }
    const auto known = m_foundPaths.find(path);
    if (known != m_foundPaths.end()) return known->second;
    std::string fullPath = files.fullPathForFilename(path);
    // A failed look-up is not remembered, so a name without a file is searched for again on the
    // next request that gets here.
    if (files.isFileExist(fullPath)) m_foundPaths.emplace(path, fullPath);
    return fullPath;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // The version is compared first because the stale name table is only emptied in resolve(),
    // further down.
    if (m_foundPathsVersion == FileUtils::instance().searchPathsVersion()) {
        const auto seen = m_texturesByName.find(path);
        if (seen != m_texturesByName.end()) return seen->second;
    }
    const std::string fullPath = resolve(path);
    auto found = m_textures.find(fullPath);
    Texture2D* texture = found != m_textures.end() ? found->second.get() : load(path, fullPath);
    // The map's RefPtr keeps the autoreleased texture alive. Two names for one file share the
    // entry, and its path stays the name that loaded it.
    if (found == m_textures.end()) m_textures.emplace(fullPath, texture);
    if (!texture->isMissing()) m_texturesByName.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::load(const std::string& path, const std::string& fullPath) {
    // A known size proves the picture was read before, so a texture let go earlier is rebuilt
    // without touching the file.
    const auto known = m_pictureSizes.find(fullPath);
    if (known != m_pictureSizes.end()) return Texture2D::createPicture(path, known->second, false);
    // fullPath is the name's resolution (the name itself when nothing was found): no second look-up.
    if (!FileUtils::instance().isFileExist(fullPath)) {
        logOnce("TextureCache:" + fullPath, "TextureCache: missing picture \"%s\"; showing a placeholder", path.c_str());
        return Texture2D::createPicture(path, kPlaceholderSize, true);
    }
    Size size;
    if (!readSize(fullPath, size)) {
        logOnce("TextureCache:" + fullPath, "TextureCache: \"%s\" is not a PNG or JPEG picture; showing a placeholder",
                path.c_str());
        return Texture2D::createPicture(path, kPlaceholderSize, true);
    }
    m_pictureSizes.emplace(fullPath, size);
    return Texture2D::createPicture(path, size, false);
}

// The size is in the header: PNG's comes first, and JPEG's after its leading segments, which
// rarely fill the head read here; a JPEG whose size lies beyond it is read whole.
bool TextureCache::readSize(const std::string& path, Size& size) {
    constexpr size_t kHead = 4096;
    FileUtils& files = FileUtils::instance();
    const std::string head = files.getFileHead(path, kHead);
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (readPictureSize(bytes, head.size(), size)) return true;
    // A head shorter than kHead is already the whole file, so reading it again would fail the same
    // way.
    if (head.size() < kHead) return false;
    const std::vector<unsigned char> data = files.getDataFromFile(path);
    return readPictureSize(data.data(), data.size(), size);
}

void TextureCache::removeAllTextures() {
    m_texturesByName.clear();
    m_textures.clear();
}

void TextureCache::removeUnusedTextures() {
    // The name table holds plain pointers, so it is emptied before any texture can go; addImage()
    // fills it again.
    m_texturesByName.clear();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means the map's own reference is the last. erase() returns the next valid
        // iterator, which keeps the loop going.
        it = it->second->referenceCount() == 1 ? m_textures.erase(it) : std::next(it);
    }
}

}  // namespace engine
