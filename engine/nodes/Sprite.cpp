/*
 * Sets up a node that shows a texture or a part of one. The file and texture variants all end in
 * initWithTexture(texture, rect), which stores the texture and sets the shown part and the content
 * size together.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& picturePath) {
    auto* sprite = create();
    sprite->initWithFile(picturePath);
    return sprite;
}

Sprite* Sprite::create(const std::string& picturePath, Rect textureRect) {
    auto* sprite = create();
    sprite->initWithFile(picturePath, textureRect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = create();
    sprite->initWithTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, Rect textureRect) {
    auto* sprite = create();
    sprite->initWithTexture(texture, textureRect);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& picturePath) {
    return initWithTexture(TextureCache::instance().addImage(picturePath));
}

bool Sprite::initWithFile(const std::string& picturePath, Rect textureRect) {
    return initWithTexture(TextureCache::instance().addImage(picturePath), textureRect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A null texture gives an empty rectangle and so a content size of zero.
    Size whole = texture ? texture->getContentSize() : Size();
    return initWithTexture(texture, Rect(Vec2(), whole));
}

bool Sprite::initWithTexture(Texture2D* texture, Rect textureRect) {
    // Runs on each call, so giving an existing sprite a new texture this way also puts its anchor
    // back to the middle.
    init();
    m_texture = texture;
    setTextureRect(textureRect);
    return true;
}

const std::string& Sprite::getPicturePath() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return m_texture ? m_texture->getPath() : none;
}

void Sprite::setTextureRect(Rect rect) {
    m_textureRect = rect;
    // The node takes the size of the part shown, replacing any size set before: a 32 x 16 part
    // makes a 32 x 16 sprite.
    setContentSize(rect.size);
}

}  // namespace engine
