#pragma once
// A menu that tells a tap from a drag, for items inside a scroll view: an item is activated only
// when the finger is lifted less than kTapSlop points (on each axis) from where it went down.
//
// The scroll view registers at a lower touch priority value and does not swallow, so it sees
// each touch first and drags the items under the finger; the menu still gets the touch and
// decides at its end. Moves and cancels are the menu's own. A touch that ends while the menu is
// not tracking is a programming error: it is asserted, and the menu goes back to waiting.
// An activation may remove or release the menu; it stays alive until its handler returns.

#include "engine/nodes/Menu.h"

class kpx_MenuEx : public engine::Menu {
public:
    static constexpr float kTapSlop = 20;  // points

    // A menu with no items.
    static kpx_MenuEx* create();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // Where the current touch began, in world points.
    engine::Vec2 getTouchStartPoint() const { return touchStartPoint; }

protected:
    engine::Vec2 touchStartPoint;
};
