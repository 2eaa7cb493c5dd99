/*
 * Follows one touch over a set of items and activates the item it is released on. A touch that
 * begins on a usable item moves the menu from Waiting to TrackingTouch; moves shift the selection,
 * and end, cancel or leaving the stage returns it to Waiting. m_selectedItem is the highlighted
 * item, null while the finger is off them all.
 */
#include "engine/nodes/Menu.h"

#include "engine/core/Director.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init() { return init({}); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = Director::instance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

bool Menu::canTakeTouches() const {
    if (m_state != MenuState::Waiting || !m_enabled) return false;
    // A hidden ancestor hides the menu too, so the whole parent chain is checked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Walks backwards, so where items overlap the later child gets the touch.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

void Menu::setState(MenuState state) {
    m_state = state;
    // Only drops the reference; callers send unselected() themselves beforehand or, in
    // ccTouchEnded, from their own copy.
    if (state == MenuState::Waiting) m_selectedItem.reset();
}

void Menu::select(MenuItem* item) {
    MenuItem* current = m_selectedItem.get();
    // Moves within one item end here, so selected() is not repeated.
    if (current == item) return;
    if (current) current->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

bool Menu::ccTouchBegan(Touch* touch) {
    if (!canTakeTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_state = MenuState::TrackingTouch;
    select(item);
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (m_state != MenuState::TrackingTouch) return;
    select(itemForTouch(touch));
}

void Menu::ccTouchEnded(Touch* touch) {
    // activate() may run code that lets go of this menu or the item, so both are held until
    // return.
    RefPtr<Menu> keepAlive(this);
    RefPtr<MenuItem> item(m_selectedItem.get());
    setState(MenuState::Waiting);
    if (!item) return;
    item->unselected();
    // Tested again at the release point: an item disabled or hidden meanwhile is not activated.
    if (itemForTouch(touch) == item.get()) item->activate();
}

void Menu::ccTouchCancelled(Touch* touch) {
    (void)touch;
    select(nullptr);
    setState(MenuState::Waiting);
}

void Menu::onExit() {
    if (m_state == MenuState::TrackingTouch) {
        select(nullptr);
        setState(MenuState::Waiting);
    }
    Layer::onExit();
}

}  // namespace engine
