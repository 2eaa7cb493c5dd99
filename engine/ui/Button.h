#pragma once
// A push button: normal, pressed and disabled pictures and an optional title. It takes touches from
// creation; the look follows the state (see getCurrentTexture).

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    bool init() override;

    // Empty pressed or disabled pictures fall back to the normal one.
    void loadTextures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    const std::string& getNormalTexture() const { return m_normal; }
    const std::string& getPressedTexture() const { return m_pressed.empty() ? m_normal : m_pressed; }
    const std::string& getDisabledTexture() const { return m_disabled.empty() ? m_normal : m_disabled; }
    // Disabled when not enabled or not bright, pressed while highlighted, otherwise normal.
    const std::string& getCurrentTexture() const;

    void setTitleText(const std::string& text) { m_titleText = text; }
    const std::string& getTitleText() const { return m_titleText; }
    void setTitleFontName(const std::string& font) { m_titleFont = font; }
    const std::string& getTitleFontName() const { return m_titleFont; }
    void setTitleFontSize(float size) { m_titleFontSize = size; }
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleColor(Color3B color) { m_titleColor = color; }
    Color3B getTitleColor() const { return m_titleColor; }

private:
    std::string m_normal, m_pressed, m_disabled;
    std::string m_titleText, m_titleFont;
    float m_titleFontSize = 24;
    Color3B m_titleColor = colors::white;
};

}  // namespace engine::ui
