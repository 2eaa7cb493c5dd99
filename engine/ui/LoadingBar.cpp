/*
 * Keeps the percent in range and works out the filled part of the bar. At 30 percent of a 200 wide
 * bar it is 60 wide, starting at x = 0 for LEFT and at 140 for RIGHT.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

void LoadingBar::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

Rect LoadingBar::getFilledRect() const {
    Size size = getContentSize();
    float filled = size.width * static_cast<float>(m_percent) / 100.0f;
    float x = m_direction == LoadingBarDirection::LEFT ? 0 : size.width - filled;
    return Rect(x, 0, filled, size.height);
}

}  // namespace engine::ui
