/*
 * Searches the node tree for widgets and turns a routed touch into look changes, hook calls and
 * listener events. Both public searches share one recursive walk, and getChildByName adds the log
 * line on a miss. The touch methods set the highlight first, then run the hook if there is one,
 * and call the listener last, since the listener may destroy the tree.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// Names and tags are the node's own: a node is only asked whether it is a widget once it matches,
// since a failed cast costs far more than the test.
template <class Match>
Widget* findWidget(const Node* root, const Match& match) {
    // A match that is not a widget does not end the search; its children are still walked, then
    // its later siblings.
    for (Node* child : root->getChildren()) {
        if (match(*child))
            if (auto* widget = dynamic_cast<Widget*>(child)) return widget;
        if (Widget* found = findWidget(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* findWidgetByName(const Node* root, const std::string& name) {
    // Without the empty-name test, a search for "" would match the first unnamed widget.
    if (!root || name.empty()) return nullptr;
    return findWidget(root, [&](const Node& node) { return node.getName() == name; });
}

Widget* findWidgetByTag(const Node* root, int tag) {
    if (!root) return nullptr;
    return findWidget(root, [&](const Node& node) { return node.getTag() == tag; });
}

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    return true;
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::containsWorldPoint(Vec2 worldPoint) const {
    // The point is taken into the widget's own space, where the content starts at (0, 0) whatever
    // the anchor.
    Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

Widget* Widget::getChildByName(const std::string& name) const {
    Widget* found = findWidgetByName(this, name);
    if (!found) log("UI: no widget named \"%s\" under \"%s\"", name.c_str(), getName().c_str());
    return found;
}

// ---- touches ----

void Widget::fireTouchEvent(TouchEventType type) {
    // A copy: the listener may replace itself while it runs.
    TouchEventListener listener = m_touchListener;
    if (listener) listener(this, type);
}

void Widget::touchBegan(Vec2 worldPoint) {
    setHighlighted(true);
    pressedAt(worldPoint);
    fireTouchEvent(TouchEventType::BEGAN);
}

void Widget::touchMoved(Vec2 worldPoint) {
    setHighlighted(hitTest(worldPoint));
    draggedTo(worldPoint);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::touchEnded(Vec2 worldPoint) {
    setHighlighted(false);
    // Asked again at release, because a listener may have disabled or hidden the widget since the
    // touch began. releasedInside comes before ENDED, so the listener sees its effect.
    if (acceptsTouches() && hitTest(worldPoint)) {
        releasedInside();
        fireTouchEvent(TouchEventType::ENDED);
    } else {
        fireTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::touchCancelled() {
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

}  // namespace engine::ui
