#include "Finger.h"

#include "engine/host/HeadlessHost.h"

namespace kpxbot {

void Finger::inject(engine::TouchPhase phase, engine::Vec2 point) {
    if (m_log) m_log->push_back({m_host.frames(), phase, point});
    switch (phase) {
        case engine::TouchPhase::Began: m_host.touchDown(point); break;
        case engine::TouchPhase::Moved: m_host.touchMove(point); break;
        case engine::TouchPhase::Ended: m_host.touchUp(point); break;
        case engine::TouchPhase::Cancelled: m_host.touchCancel(point); break;
    }
}

void Finger::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    inject(engine::TouchPhase::Began, from);
    m_host.step();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        inject(engine::TouchPhase::Moved, from + (to - from) * t);
        m_host.step();
    }
    inject(engine::TouchPhase::Ended, to);
    m_host.step();
}

}  // namespace kpxbot
