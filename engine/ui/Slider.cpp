/*
 * Converts between finger position, whole percent and ball position. Presses and drags both end in
 * followFinger, which stores a changed percent before it calls the listener, so a setPercent made
 * by the listener stays in force.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Slider* Slider::create() { return createAutoreleased<Slider>(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::loadTextures(const std::string& bar, const std::string& ball, const std::string& progress) {
    m_bar = bar;
    m_ball = ball;
    m_progress = progress;
}

void Slider::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

Vec2 Slider::getBallPosition() const {
    Size size = getContentSize();
    return {size.width * static_cast<float>(m_percent) / 100.0f, size.height / 2};
}

void Slider::followFinger(Vec2 worldPoint) {
    float width = getContentSize().width;
    // Without a width there is nothing to divide by, so the percent stays as it is.
    if (width <= 0) return;
    float x = convertToNodeSpace(worldPoint).x;
    // On a 200 wide bar x = 51.5 gives 25.75, rounded to 26, and x = -10 gives -5, clamped to 0.
    int percent = std::clamp(static_cast<int>(std::lround(x / width * 100.0f)), 0, 100);
    if (percent == m_percent) return;
    m_percent = percent;
    EventListener listener = m_listener;  // may replace itself while it runs
    if (listener) listener(this, SliderEventType::PERCENT_CHANGED);
}

}  // namespace engine::ui
