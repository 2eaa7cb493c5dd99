#pragma once
// The UI widget: a node with a name, an integer tag (the node tag), enabled and touch-enabled flags,
// a bright/highlighted look and one touch-event listener.
//
// Ownership: widgets live in the node tree like any node (a parent retains its children).
// Touches: a TouchGroup routes a touch to one widget, calling touchBegan, then touchMoved any number
// of times, then touchEnded or touchCancelled. The widget is highlighted while the finger is over it.
// A release over the widget while it still takes touches is ENDED; a release elsewhere, or a
// cancelled touch, is CANCELED. Listeners run inside those calls and may remove or destroy the
// widget's whole tree; the caller keeps the widget alive until the call returns.
// Hit test: the content rectangle (edges included) in world space, through every scale and
// rotation above it; a widget whose own or any ancestor's visibility is off is never hit.
// Opacity cascades: fading a panel fades what it holds.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    // `sender` is the widget the touch went to; valid for the duration of the call.
    using TouchEventListener = std::function<void(Widget* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    // A disabled widget takes no touches, nor does anything inside it.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Whether this widget itself takes touches; widgets that do not are transparent to them.
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Off shows the disabled look.
    void setBright(bool bright) { m_bright = bright; }
    bool isBright() const { return m_bright; }
    // The pressed look, on while a finger holds the widget.
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isHighlighted() const { return m_highlighted; }

    // Every node from this widget up to the root of its tree is visible.
    bool isVisibleInTree() const;
    bool containsWorldPoint(Vec2 worldPoint) const;
    bool hitTest(Vec2 worldPoint) const { return isVisibleInTree() && containsWorldPoint(worldPoint); }
    // Touch-enabled, enabled and visible in its tree.
    bool acceptsTouches() const { return m_touchEnabled && m_enabled && isVisibleInTree(); }

    // The first widget with the name among all descendants (depth first, in child order); null and a
    // log line when there is none. Unnamed widgets are never found.
    Widget* getChildByName(const std::string& name) const;
    // The anchor point in world space.
    Vec2 getWorldPosition() const { return convertToWorldSpaceAR({0, 0}); }

    // Replaces the listener (an empty one removes it).
    void addTouchEventListener(TouchEventListener listener) { m_touchListener = std::move(listener); }

    // ---- called by the touch group that routes a touch here (world points) ----
    void touchBegan(Vec2 worldPoint);
    void touchMoved(Vec2 worldPoint);
    void touchEnded(Vec2 worldPoint);
    void touchCancelled();

protected:
    // Hooks for what a widget kind does with a touch, run before the listener hears of it.
    virtual void pressedAt(Vec2 worldPoint) { (void)worldPoint; }
    virtual void draggedTo(Vec2 worldPoint) { (void)worldPoint; }
    virtual void releasedInside() {}
    void fireTouchEvent(TouchEventType type);

private:
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_bright = true;
    bool m_highlighted = false;
    TouchEventListener m_touchListener;
};

// Searches below `root` (not `root` itself), depth first in child order, through any node; null when
// nothing matches. Silent: callers that treat a miss as a fault log it.
Widget* findWidgetByName(const Node* root, const std::string& name);
Widget* findWidgetByTag(const Node* root, int tag);

}  // namespace engine::ui
