#pragma once
// A menu: a full-window layer that turns touches into menu-item activations.
//
// Touches (a targeted delegate, priority kDefaultTouchPriority unless set, swallowing, registered
// while the menu runs):
// - began: claimed only while the menu waits, is enabled and it and its ancestors are visible, and
//   only when an enabled, visible item child lies under the finger (in the item's own space, so
//   scale and rotation count; the topmost item wins). That item is selected and the menu tracks.
// - moved: the item under the finger becomes the selected one (none when the finger is off all).
// - ended: the selected item, if any, is unselected, and activated when it is still under the
//   finger; the menu waits again.
// - cancelled: the selected item is unselected; the menu waits again.
// Leaving the stage mid-touch unselects the item and puts the menu back to waiting.
// An item's callback may remove the menu or the item from the scene, or release them: the menu
// keeps itself and the item alive until its touch handler returns.
// Geometry: the menu's origin sits at its position, which starts at the window centre; items are
// placed by the caller. Only MenuItem children take touches; other children are just drawn.

#include <initializer_list>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

enum class MenuState { Waiting, TrackingTouch };

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    MenuState getState() const { return m_state; }
    // The item under the finger while tracking; null otherwise or once it is gone.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    // The topmost enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    // Back to waiting forgets the selected item (without unselecting it).
    void setState(MenuState state);
    void select(MenuItem* item);

private:
    bool canTakeTouches() const;

    MenuState m_state = MenuState::Waiting;
    WeakRef<MenuItem> m_selectedItem;
    bool m_enabled = true;
};

}  // namespace engine
