#pragma once
// Small pieces the screens share: the window background and the press feedback of their layout
// buttons.

#include <functional>

#include "engine/ui/Widget.h"

namespace kpx_MenuKit {

// `picture` centred on the window and stretched on each axis to cover it exactly, added to
// `parent`; returns the sprite.
engine::Node* addWindowBackground(engine::Node* parent, const char* picture);

// The press look of a layout button: began scales the widget to 0.8 of `restScale` in 0.1 s,
// cancelled back to `restScale` in 0.1 s, moved does nothing; ended scales it back in 0.1 s and
// then runs `released`. The scaling runs as one tagged action of the widget (a new event's scaling
// replaces the running one; other actions of the widget go on), so `released` never runs once the
// widget is gone; it must check anything else it reaches.
void scaleOnPress(engine::ui::Widget* widget, engine::ui::TouchEventType type, std::function<void()> released,
                  float restScale = 1.0f);

}  // namespace kpx_MenuKit
