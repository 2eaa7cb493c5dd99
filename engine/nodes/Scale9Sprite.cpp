/*
 * Takes a picture from the shared texture cache and works out the centre part of its grid from the
 * picture's size, so resizing the node leaves that part unchanged.
 */
#include "engine/nodes/Scale9Sprite.h"

#include "engine/nodes/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& picturePath) { return create(picturePath, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& picturePath, Rect capInsets) {
    return createAutoreleased<Scale9Sprite>(picturePath, capInsets);
}

bool Scale9Sprite::init(const std::string& picturePath, Rect capInsets) {
    m_texture = TextureCache::instance().addImage(picturePath);
    m_capInsets = capInsets;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(m_texture->getContentSize());
    return true;
}

Rect Scale9Sprite::getCenterRect() const {
    // Both sides must be positive, or the middle third is used: a 90 x 60 picture gives (30, 20,
    // 30, 20).
    if (m_capInsets.size.width > 0 && m_capInsets.size.height > 0) return m_capInsets;
    Size whole = getOriginalSize();
    return Rect(whole.width / 3, whole.height / 3, whole.width / 3, whole.height / 3);
}

}  // namespace engine
