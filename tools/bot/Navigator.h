#pragma once
// The bot's hand on the menus: when a control may be touched, and the touches themselves.
//
// Pacing, as a player's: a control is touched only once its screen has shown for kLookFrames,
// the control has shown still (the same place and size, not empty) for kSteadyFrames, and the
// screen is not handling a press; and one screen's controls are tapped at most once per
// kPatienceFrames, so a tap whose effect is still on its way is not repeated.
// Taps land on the centre of the control as the screen shows it (through every transform above
// it) and never move. Strokes on the level map start near the scroll view's left edge, off the
// level buttons, move at least the menu's tap slop (so they never pass for a tap) and hold still
// before lifting (so the list stops where the finger stopped).
//
// Lifetime: refers to the finger and the host for its own lifetime. ready() is meant to be asked
// once a frame, before the frame runs; asking again in the same frame changes nothing.

#include <cstdint>

#include "Finger.h"
#include "Screens.h"

namespace engine {
class HeadlessHost;
}

namespace kpxbot {

class Navigator {
public:
    static constexpr uint64_t kLookFrames = 30;       // half a game second
    static constexpr int kSteadyFrames = 3;
    static constexpr uint64_t kPatienceFrames = 120;  // two game seconds
    static constexpr float kStrokeMargin = 16;        // points inside the scroll view's edges
    static constexpr float kStrokeStep = 40;          // points per frame

    Navigator(engine::HeadlessHost& host, Finger& finger) : m_host(host), m_finger(finger) {}

    // A new screen is up: what was seen of the last one no longer counts.
    void newScreen();
    // Whether `control` (null: the screen has none yet) may be touched now, as above.
    bool ready(const ScreenView& view, const engine::Node* control);
    // Taps the centre of `control` (runs the frames the tap takes).
    void tap(const engine::Node& control);
    // One stroke on `scroll` towards showing `target` (a rectangle on the screen) in the middle of
    // its view, within the list's ends; false, with nothing done, when the list cannot move it
    // by the tap slop or more.
    bool scrollToward(const engine::ScrollView& scroll, const engine::Rect& target);

private:
    engine::HeadlessHost& m_host;
    Finger& m_finger;
    uint64_t m_screenSince = 0;  // the frame the screen came up
    bool m_tapped = false;       // on this screen
    uint64_t m_lastTap = 0;
    // The control seen still: which, where, since how many frames, last seen at which frame.
    const engine::Node* m_control = nullptr;
    engine::Rect m_rect;
    int m_stillFrames = 0;
    uint64_t m_seenAt = 0;
};

}  // namespace kpxbot
