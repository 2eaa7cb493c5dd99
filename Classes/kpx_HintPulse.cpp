#include "kpx_HintPulse.h"

#include "engine/core/Actions.h"
#include "engine/core/Node.h"

namespace {
constexpr float kHalfTime = 0.2f;  // each half of the pulse
constexpr float kGrowth = 0.3f;
}  // namespace

// A scale to a size that can be set again before each run.
class kpx_HintPulse::Step : public engine::ScaleTo {
public:
    static Step* create(float duration) {
        auto* step = new Step();
        step->setDuration(duration);
        step->autorelease();
        return step;
    }
    void aimAt(float scale) { m_endX = m_endY = scale; }
};

void kpx_HintPulse::play(engine::Node* piece) {
    const float scale = piece->getScale();
    Pulse& pulse = idlePulse();
    pulse.grow->aimAt(scale + kGrowth);
    pulse.shrink->aimAt(scale);
    piece->runAction(pulse.sequence.get());
}

// A pulse whose last run is over (done or removed from its piece), or a new one.
kpx_HintPulse::Pulse& kpx_HintPulse::idlePulse() {
    for (Pulse& pulse : m_pulses)
        if (!pulse.sequence->getTarget()) return pulse;
    Step* grow = Step::create(kHalfTime);
    Step* shrink = Step::create(kHalfTime);
    m_pulses.push_back({engine::Sequence::create({grow, shrink}), grow, shrink});
    return m_pulses.back();
}
