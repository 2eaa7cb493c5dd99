#pragma once
// A text drawn from a glyph picture: glyphs of equal size laid out in character order from the
// first character. Its content size is always (glyph width x characters, glyph height); one
// character is one byte of the text.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LabelAtlas : public Widget {
public:
    static LabelAtlas* create();

    void setProperty(const std::string& text, const std::string& glyphImage, float glyphWidth, float glyphHeight,
                     char firstChar);
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    const std::string& getGlyphImage() const { return m_glyphImage; }
    float getGlyphWidth() const { return m_glyphWidth; }
    float getGlyphHeight() const { return m_glyphHeight; }
    char getFirstChar() const { return m_firstChar; }

private:
    std::string m_text;
    std::string m_glyphImage;
    float m_glyphWidth = 0, m_glyphHeight = 0;
    char m_firstChar = '0';
};

}  // namespace engine::ui
