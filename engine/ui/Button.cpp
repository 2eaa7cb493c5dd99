/*
 * Sets a button up to take touches and picks the picture for its state. The disabled look is
 * tested first, so it wins over the highlight.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

Button* Button::create() { return createAutoreleased<Button>(); }

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
}

const std::string& Button::getCurrentTexture() const {
    if (!isEnabled() || !isBright()) return getDisabledTexture();
    if (isHighlighted()) return getPressedTexture();
    return m_normal;
}

}  // namespace engine::ui
