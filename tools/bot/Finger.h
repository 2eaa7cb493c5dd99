#pragma once
// The bot's finger: touches injected through the headless host exactly as a player's would
// arrive, each one optionally written to a log with the frame it was queued at.
//
// Frame numbers: a touch logged at frame F was queued after F frames had run, and is dispatched
// at the start of frame F + 1. Points are design points, origin bottom left.

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Touch.h"

namespace engine {
class HeadlessHost;
}

namespace kpxbot {

struct InjectedTouch {
    uint64_t frame = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::Vec2 point;
};

class Finger {
public:
    static constexpr int kDragSteps = 6;
    static constexpr int kTraceSteps = 3;

    // `log` (may be null) receives every touch; it must outlive the finger.
    explicit Finger(engine::HeadlessHost& host, std::vector<InjectedTouch>* log = nullptr)
        : m_host(host), m_log(log) {}

    // Queues one touch for the next frame.
    void inject(engine::TouchPhase phase, engine::Vec2 point);
    // Down and up at `point`, the finger never moving; runs one frame after each touch.
    void tap(engine::Vec2 point);
    // Down at `from`, then `steps` moves (one frame apart) ending at `to`, up at `to`; runs one
    // frame after each touch.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = kDragSteps);
    // Down at the first point, then `steps` moves (one frame apart) from each point to the next,
    // the last of them at that point; up at the last point. Runs one frame after each touch.
    void trace(const std::vector<engine::Vec2>& points, int steps = kTraceSteps);
    // As drag, with the finger held still at `to` for one more move before it lifts, so that a
    // scroll view it drags stops there instead of gliding on.
    void dragAndHold(engine::Vec2 from, engine::Vec2 to, int steps);

private:
    void stroke(engine::Vec2 from, engine::Vec2 to, int steps, bool hold);
    void touchAndStep(engine::TouchPhase phase, engine::Vec2 point);

    engine::HeadlessHost& m_host;
    std::vector<InjectedTouch>* m_log;
};

}  // namespace kpxbot
