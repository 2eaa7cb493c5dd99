#pragma once
// A text widget: text, font name and font size. Its content size is the one it is given (the
// layout's); measuring the text is the renderer's business.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Label : public Widget {
public:
    static Label* create();

    void setText(const std::string& text) { m_text = text; }
    const std::string& getText() const { return m_text; }
    void setFontName(const std::string& font) { m_font = font; }
    const std::string& getFontName() const { return m_font; }
    void setFontSize(float size) { m_fontSize = size; }
    float getFontSize() const { return m_fontSize; }

private:
    std::string m_text;
    std::string m_font;
    float m_fontSize = 24;
};

}  // namespace engine::ui
