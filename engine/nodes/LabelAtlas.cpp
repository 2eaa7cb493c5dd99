/*
 * Sizes a label by its byte count and finds each character's box in a picture of equal glyphs, the
 * box arithmetic being a free function that needs no label.
 */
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
    // Comes after the item sizes, which the content size is computed from.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(m_itemWidth) * static_cast<float>(text.size()), static_cast<float>(m_itemHeight)));
}

// Example: a 160 x 32 strip of 16 x 16 glyphs from '0' has 10 columns and 2 rows; 'A' is index 65
// - 48 = 17, so column 7, row 1, at (112, 16).
Rect atlasGlyphRect(Size strip, Size glyph, char first, char c) {
    if (glyph.width < 1 || glyph.height < 1) return Rect();
    const int columns = static_cast<int>(strip.width / glyph.width);
    const int rows = static_cast<int>(strip.height / glyph.height);
    // Unsigned, so bytes above 127 count after ASCII where char is signed.
    const int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(first);
    // Also catches a strip smaller than one glyph: columns * rows is then 0, and the division by
    // columns below is not reached.
    if (index < 0 || index >= columns * rows) return Rect();
    return Rect(static_cast<float>(index % columns) * glyph.width, static_cast<float>(index / columns) * glyph.height,
                glyph.width, glyph.height);
}

Rect LabelAtlas::glyphRect(char c) const {
    Size glyph(static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
    return atlasGlyphRect(m_texture->getContentSize(), glyph, m_startChar, c);
}

}  // namespace engine
