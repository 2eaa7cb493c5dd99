#pragma once
// The idle hint's pulse: each piece of the hinted move grows by a step and shrinks back.
//
// The pulse's actions are kept and run again on the next hint, so that a hint on a quiet board
// allocates nothing after the first one. A pulse still running (its piece paused) is left alone
// and the piece gets a new one, as if each hint made its own.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Node;
class Sequence;
}  // namespace engine

class kpx_HintPulse {
public:
    void play(engine::Node* piece);

private:
    class Step;
    struct Pulse {
        engine::RefPtr<engine::Sequence> sequence;
        Step* grow;
        Step* shrink;
    };
    Pulse& idlePulse();

    std::vector<Pulse> m_pulses;
};
