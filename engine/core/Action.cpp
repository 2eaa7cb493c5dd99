/*
 * Starts, advances and stops actions, turning elapsed time into progress; starting one again
 * resets its clock or done flag.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void ActionInterval::setDuration(float duration) { m_duration = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::step(float dt) {
    m_elapsed += dt;
    // Within kTimeEpsilon of the end, progress becomes exactly 1; a zero duration gives 1 too,
    // without dividing.
    float t = m_duration > 0 && !reachedEnd() ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    update(std::max(0.0f, t));
    return reachedEnd();
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

bool ActionInstant::step(float) {
    // Set before update(), so a restart from there can clear it.
    m_done = true;
    update(1);
    return m_done;  // a call-back may have started it again
}

}  // namespace engine
