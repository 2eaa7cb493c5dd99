/*
 * Loads a shared bitmap font and derives the label's content size from its advances, measuring
 * again at each new text.
 */
#include "engine/nodes/LabelBMFont.h"

namespace engine {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return create(text, fntFile, 0, TextAlignment::Left);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    return createAutoreleased<LabelBMFont>(text, fntFile, width, alignment);
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    m_fntFile = fntFile;
    m_font = BMFont::load(fntFile);
    m_width = width;
    m_alignment = alignment;
    // Last, because measuring reads m_font and m_width.
    setString(text);
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    m_text = text;
    updateContentSize();
}

// Example: with lineHeight 60 and digits advancing 42, "10\n1" measures 84 x 120; an m_width of
// 200 makes it 200 x 120, as only the width is replaced.
void LabelBMFont::updateContentSize() {
    Size size;
    if (m_font) {
        size = measureLines(m_text, m_font->lineHeight, [this](char32_t c) {
            auto glyph = m_font->glyphs.find(c);
            return glyph == m_font->glyphs.end() ? 0.0f : glyph->second.advance;
        });
    } else {
        size = measureLines(m_text, kFallbackGlyph.height, [](char32_t) { return kFallbackGlyph.width; });
    }
    if (m_width > 0) size.width = m_width;
    setContentSize(size);
}

}  // namespace engine
