#pragma once
// The touch group: a layer that holds widget trees and routes touches to their widgets.
//
// While running it is a targeted, swallowing touch delegate at its touch priority (0 unless set;
// modal screens use -1280). On a touch's began it picks the topmost widget under the finger that
// takes touches (touch-enabled, enabled, visible): later children above earlier ones, children
// above their parent, children of negative z-order below it; nothing inside a disabled or
// invisible widget, nor outside a clipping panel, is considered. That widget gets BEGAN and becomes
// the pressed widget; began returns true only then, so a touch that hits no widget goes on to the
// handlers below. Moves and the end of that touch go to the pressed widget: released over it is
// ENDED, released elsewhere or cancelled is CANCELED (see Widget). One touch at a time: a second
// finger is not taken while one is pressing a widget.
// Listeners may remove this group, its scene or the widget during any event: the group and the
// widget stay alive until the event's call returns. Leaving the stage mid-press drops the press
// without an event (the widget loses its highlight).

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TouchGroup : public Layer {
public:
    static TouchGroup* create();
    bool init() override;

    void addWidget(Widget* widget) { addChild(widget); }
    void removeWidget(Widget* widget) { removeChild(widget, true); }
    // Any widget held, at any depth; null and a log line when none matches.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;

    void onExit() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

private:
    // The pressed widget of that touch if it is still alive and still held by this group.
    Widget* pressedFor(const Touch* touch) const;
    // Ends the press of that touch; the widget it pressed, when it should still hear of the end.
    Widget* endPress(const Touch* touch);
    void dropPress();
    template <class Event>
    void deliver(Widget* widget, Event&& event);

    WeakRef<Widget> m_pressed;
    int m_touchId = -1;
};

// The topmost widget under the world point that takes touches, searching below `root`.
Widget* topmostWidgetAt(const Node* root, Vec2 worldPoint);

}  // namespace engine::ui
