/*
 * Turns taps, drags and traced paths into touch events on the host. Each gesture is a Began, any
 * moves, then an Ended, and the host is stepped one frame after each event, so a gesture has run
 * all its frames by the time the call returns. Injecting on its own sends an event without
 * stepping.
 */
#include "Finger.h"

#include "engine/host/HeadlessHost.h"

namespace kpxbot {

void Finger::inject(engine::TouchPhase phase, engine::Vec2 point) {
    // Logged before the host is stepped, so the entry carries the frame count at which the touch
    // was sent.
    if (m_log) m_log->push_back({m_host.frames(), phase, point});
    switch (phase) {
        case engine::TouchPhase::Began: m_host.touchDown(point); break;
        case engine::TouchPhase::Moved: m_host.touchMove(point); break;
        case engine::TouchPhase::Ended: m_host.touchUp(point); break;
        case engine::TouchPhase::Cancelled: m_host.touchCancel(point); break;
    }
}

void Finger::touchAndStep(engine::TouchPhase phase, engine::Vec2 point) {
    inject(phase, point);
    m_host.step();
}

void Finger::tap(engine::Vec2 point) {
    touchAndStep(engine::TouchPhase::Began, point);
    touchAndStep(engine::TouchPhase::Ended, point);
}

void Finger::drag(engine::Vec2 from, engine::Vec2 to, int steps) { stroke(from, to, steps, false); }

void Finger::dragAndHold(engine::Vec2 from, engine::Vec2 to, int steps) { stroke(from, to, steps, true); }

void Finger::trace(const std::vector<engine::Vec2>& points, int steps) {
    if (points.empty()) return;
    touchAndStep(engine::TouchPhase::Began, points.front());
    // Each leg starts where the last one ended, so a single point makes no leg and comes out as a
    // tap.
    for (size_t leg = 1; leg < points.size(); ++leg) {
        const engine::Vec2 from = points[leg - 1];
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 skips the point already touched and ends exactly on the target: 4
            // steps give 0.25, 0.5, 0.75 and 1.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touchAndStep(engine::TouchPhase::Moved, from + (points[leg] - from) * t);
        }
    }
    touchAndStep(engine::TouchPhase::Ended, points.back());
}

void Finger::stroke(engine::Vec2 from, engine::Vec2 to, int steps, bool hold) {
    touchAndStep(engine::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchAndStep(engine::TouchPhase::Moved, from + (to - from) * t);
    }
    // Repeats the end point for one more frame, so the last move before the lift covers no
    // distance.
    if (hold) touchAndStep(engine::TouchPhase::Moved, to);
    touchAndStep(engine::TouchPhase::Ended, to);
}

}  // namespace kpxbot
