/*
 * Keeps a glyph text's content size in step with its characters and glyph measures.
 */
#include "engine/ui/LabelAtlas.h"

namespace engine::ui {

LabelAtlas* LabelAtlas::create() { return createAutoreleased<LabelAtlas>(); }

void LabelAtlas::setProperty(const std::string& text, const std::string& glyphImage, float glyphWidth,
                             float glyphHeight, char firstChar) {
    m_glyphImage = glyphImage;
    m_glyphWidth = glyphWidth;
    m_glyphHeight = glyphHeight;
    m_firstChar = firstChar;
    // Goes last because it computes the size from the measures just stored: 5 bytes of 12 x 20
    // glyphs give 60 x 20.
    setText(text);
}

void LabelAtlas::setText(const std::string& text) {
    m_text = text;
    setContentSize({m_glyphWidth * static_cast<float>(text.size()), m_glyphHeight});
}

}  // namespace engine::ui
