/*
 * Compares where a touch began with where it was lifted, and activates the selected item only for
 * a tap.
 */
#include "kpx_MenuEx.h"

#include <cmath>

#include "engine/core/Log.h"

kpx_MenuEx* kpx_MenuEx::create() { return engine::createAutoreleased<kpx_MenuEx>(); }

bool kpx_MenuEx::ccTouchBegan(engine::Touch* touch) {
    touchStartPoint = touch->getLocation();
    return Menu::ccTouchBegan(touch);
}

void kpx_MenuEx::ccTouchEnded(engine::Touch* touch) {
    engine::RefPtr<kpx_MenuEx> keepAlive(this);
    const engine::Vec2 moved = touch->getLocation() - touchStartPoint;
    KPX_ASSERT(getState() == engine::MenuState::TrackingTouch, "kpx_MenuEx: a touch ended while the menu was not tracking one");
    engine::RefPtr<engine::MenuItem> item(getSelectedItem());
    if (item) {
        item->unselected();
        // Each axis is measured alone: a move of (15, 15) still activates, one of (20, 0) does
        // not.
        if (std::fabs(moved.x) < kTapSlop && std::fabs(moved.y) < kTapSlop) item->activate();
    }
    setState(engine::MenuState::Waiting);
}
