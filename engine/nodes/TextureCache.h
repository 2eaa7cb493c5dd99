#pragma once
// The picture textures, one per picture file, and their sizes.
//
// Pictures are found through FileUtils' search paths; a picture's size is read once from its
// header (PNG or JPEG; only the file's first bytes where they hold it) and kept, keyed by the
// resolved path. A missing or unreadable picture gives a placeholder texture of kPlaceholderSize
// flagged missing, and one log line per path for the life of the process. Where a found picture
// lies, and its size, are remembered until the search paths change (removeAllTextures keeps them:
// pictures ship with the game and do not change while it runs), so a label or sprite made every
// frame, or a scene built again after the textures were let go, costs no file lookup or read.
// Ownership: the cache retains its textures until removeAllTextures / removeUnusedTextures; sprites
// retain the textures they show, so removing textures never pulls one from under a sprite.
// One instance per process; render thread only.

#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static constexpr Size kPlaceholderSize{64, 64};

    static TextureCache& instance();

    // Never null: a missing picture gives its placeholder texture.
    Texture2D* addImage(const std::string& path);
    Size pictureSize(const std::string& path) { return addImage(path)->getContentSize(); }
    bool isMissing(const std::string& path) { return addImage(path)->isMissing(); }

    // Forgets every texture (sprites keep the ones they show).
    void removeAllTextures();
    // Forgets the textures that no sprite shows.
    void removeUnusedTextures();
    size_t textureCount() const { return m_textures.size(); }

private:
    Texture2D* load(const std::string& path, const std::string& fullPath);
    static bool readSize(const std::string& path, Size& size);
    // FileUtils' full path, remembered for pictures that were found.
    std::string resolve(const std::string& path);

    std::map<std::string, RefPtr<Texture2D>> m_textures;  // by resolved path
    // The found pictures' textures of m_textures again, by the name asked for: a sprite made
    // from a name seen before costs one look-up. Emptied whenever m_textures lets one go.
    std::unordered_map<std::string, Texture2D*> m_texturesByName;
    std::unordered_map<std::string, std::string> m_foundPaths;  // by name
    std::unordered_map<std::string, Size> m_pictureSizes;       // of pictures read, by resolved path
    unsigned m_foundPathsVersion = 0;  // FileUtils::searchPathsVersion() both were found under
};

}  // namespace engine
