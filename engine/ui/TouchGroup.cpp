/*
 * Finds the widget under a finger and carries one touch from its beginning to its end.
 * ccTouchBegan searches the tree from front to back and records the hit in m_pressed together with
 * the touch's id. Later events reach that widget only while the id matches and the widget is still
 * below this group. The press is cleared before its last event is delivered, so the group is
 * already free when the listener runs.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"

namespace engine::ui {
namespace {

Widget* hitAt(Node* node, Vec2 worldPoint);

// Children are sorted by z-order, so from the back: z >= 0 children (above the node), then the node
// itself, then the negative ones (below it).
Widget* hitAmong(const Node* node, Widget* self, Vec2 worldPoint) {
    const auto& children = node->getChildren();
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->getZOrder() >= 0; ++it)
        if (Widget* hit = hitAt(*it, worldPoint)) return hit;
    if (self && self->isTouchEnabled() && self->containsWorldPoint(worldPoint)) return self;
    // Carries on with the same iterator, so just the children of negative z-order remain to be
    // searched.
    for (; it != children.rend(); ++it)
        if (Widget* hit = hitAt(*it, worldPoint)) return hit;
    return nullptr;
}

Widget* hitAt(Node* node, Vec2 worldPoint) {
    if (!node->isVisible()) return nullptr;
    // A plain node has no enabled state and cannot be hit itself, but the search still goes
    // through its children.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget && !widget->isEnabled()) return nullptr;
    auto* panel = dynamic_cast<const Panel*>(node);
    if (panel && panel->isClippingEnabled() && !panel->containsWorldPoint(worldPoint)) return nullptr;
    return hitAmong(node, widget, worldPoint);
}

bool isAncestor(const Node* ancestor, const Node* node) {
    // Starts at the node itself, so a node counts as its own ancestor.
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The hit search tests visibility only below the group, so the group and the nodes above it are
// checked here.
bool visibleUpToRoot(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

// Passing no widget for the root means the root itself is never the result, and its own visibility
// and clipping are not tested.
Widget* topmostWidgetAt(const Node* root, Vec2 worldPoint) { return hitAmong(root, nullptr, worldPoint); }

TouchGroup* TouchGroup::create() { return createAutoreleased<TouchGroup>(); }

bool TouchGroup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    Widget* found = findWidgetByName(this, name);
    if (!found) log("UI: no widget named \"%s\" in the touch group", name.c_str());
    return found;
}

Widget* TouchGroup::getWidgetByTag(int tag) const {
    Widget* found = findWidgetByTag(this, tag);
    if (!found) log("UI: no widget with tag %d in the touch group", tag);
    return found;
}

void TouchGroup::onExit() {
    dropPress();
    Layer::onExit();
}

// Takes the highlight off here because, with the id back at -1, the later end of the touch no
// longer finds the widget.
void TouchGroup::dropPress() {
    if (Widget* pressed = m_pressed.get()) pressed->setHighlighted(false);
    m_pressed.reset();
    m_touchId = -1;
}

Widget* TouchGroup::pressedFor(const Touch* touch) const {
    Widget* pressed = m_pressed.get();
    if (!pressed || touch->getID() != m_touchId || !isAncestor(this, pressed)) return nullptr;
    return pressed;
}

template <class Event>
void TouchGroup::deliver(Widget* widget, Event&& event) {
    // A listener may remove this group or the widget from the tree; neither dies before we return.
    RefPtr<TouchGroup> keepGroup(this);
    RefPtr<Widget> keepWidget(widget);
    event();
}

bool TouchGroup::ccTouchBegan(Touch* touch) {
    if (m_pressed || !visibleUpToRoot(this)) return false;
    Widget* widget = topmostWidgetAt(this, touch->getLocation());
    if (!widget) return false;
    // Recorded before BEGAN goes out: if the listener takes the group off the stage, dropPress
    // clears this press. Recorded afterwards, it would outlive the exit.
    m_pressed = widget;
    m_touchId = touch->getID();
    deliver(widget, [&] { widget->touchBegan(touch->getLocation()); });
    return true;
}

void TouchGroup::ccTouchMoved(Touch* touch) {
    if (Widget* widget = pressedFor(touch)) deliver(widget, [&] { widget->touchMoved(touch->getLocation()); });
}

void TouchGroup::ccTouchEnded(Touch* touch) {
    if (Widget* widget = endPress(touch)) deliver(widget, [&] { widget->touchEnded(touch->getLocation()); });
}

void TouchGroup::ccTouchCancelled(Touch* touch) {
    if (Widget* widget = endPress(touch)) deliver(widget, [&] { widget->touchCancelled(); });
}

Widget* TouchGroup::endPress(const Touch* touch) {
    // The end of another finger must leave the current press alone.
    if (touch->getID() != m_touchId) return nullptr;
    Widget* widget = pressedFor(touch);
    // Cleared even when pressedFor gave null, as for a widget moved out of the group, so that the
    // next touch can be taken.
    m_pressed.reset();
    m_touchId = -1;
    return widget;
}

}  // namespace engine::ui
