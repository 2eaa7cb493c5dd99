/*
 * Builds pictures and canvases through separate factories because the constructor is private; each
 * result is autoreleased, so whoever wants to keep it must retain it.
 */
#include "engine/nodes/Texture2D.h"

namespace engine {

Texture2D* Texture2D::createPicture(const std::string& path, Size size, bool missing) {
    auto* texture = new Texture2D();
    texture->m_path = path;
    texture->m_size = size;
    texture->m_missing = missing;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createCanvas(Size size) {
    auto* texture = new Texture2D();
    texture->m_size = size;
    texture->m_isCanvas = true;
    texture->autorelease();
    return texture;
}

}  // namespace engine
