#include "engine/nodes/LabelAtlas.h"

#include "engine/core/Log.h"
#include "engine/nodes/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               char startChar) {
    return createAutoreleased<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      char startChar) {
    KPX_ASSERT(itemWidth > 0 && itemHeight > 0, "LabelAtlas glyphs need a positive size");
    m_texture = TextureCache::instance().addImage(charMapFile);
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(m_itemWidth) * static_cast<float>(text.size()), static_cast<float>(m_itemHeight)));
}

Rect LabelAtlas::glyphRect(char c) const {
    if (m_itemWidth <= 0 || m_itemHeight <= 0) return Rect();
    Size picture = m_texture->getContentSize();
    int columns = static_cast<int>(picture.width) / m_itemWidth;
    int rows = static_cast<int>(picture.height) / m_itemHeight;
    int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(m_startChar);
    if (index < 0 || index >= columns * rows) return Rect();
    return Rect(static_cast<float>(index % columns * m_itemWidth), static_cast<float>(index / columns * m_itemHeight),
                static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
}

}  // namespace engine
