/*
 * Turns elapsed progress into changes on a node: position, scale, rotation, opacity, visibility,
 * or a call-back. A create function builds an action and returns it autoreleased; startWithTarget
 * then captures the node's current values, and update(t) sets the state for progress t, normally 0
 * to 1, from those captured values. Composite and easing actions retain their children and drive
 * them through the same start, update, stop cycle. Since a child's update can run a call-back that
 * stops the whole tree, the composites look at m_target again before touching a child further.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Passes on the reference that came with new, so the caller owns nothing. Whoever keeps the action
// has to retain it, as the composites below and ActionManager::addAction do.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Cubic Bernstein form for one coordinate. The four weights add up to 1: t = 0 gives a, t = 1
// gives d, and t = 0.5 weighs the points 1/8, 3/8, 3/8, 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Four parabola arcs of the same steepness, each shifted so that neighbours meet at 1. At t =
// 1.5/2.75 the second arc is at its lowest, 0.75; at t = 1 the last one gives 7.5625 *
// (0.125/2.75)^2 + 0.984375 = 1. The thresholds and shifts belong together, so changing one alone
// makes the curve jump.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// One allocation for the kept list, however the actions were handed over.
template <class Actions>
std::vector<FiniteTimeAction*> retainAll(const Actions& actions) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    // Nulls are dropped here, which lets the composites walk their lists without checking. An
    // action listed twice is retained twice, matching the one release per entry in releaseAll.
    for (FiniteTimeAction* a : actions)
        if (a) {
            a->retain();
            kept.push_back(a);
        }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

}  // namespace

// ---- movement ----

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->setDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Computed from the captured start rather than added to the current position, so rounding does not
// build up over frames. It also overwrites whatever else moved the node since the last update.
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->setDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start that the base call has just read. m_end stays untouched, so a restart from
    // another position still ends at the same point.
    m_delta = m_end - m_start;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->setDuration(duration);
    a->m_config = config;
    return autoreleased(a);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    const BezierConfig& c = m_config;
    // The curve starts at offset 0, hence the first argument; the start position is added
    // afterwards.
    Vec2 offset(bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    m_target->setPosition(m_start + offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->setDuration(duration);
    a->m_absolute = config;
    return autoreleased(a);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns absolute points into offsets from the start: starting at x = 10, an end at x = 30
    // becomes 20. m_absolute is kept apart so that each restart converts from the original points.
    m_config = {m_absolute.controlPoint1 - m_start, m_absolute.controlPoint2 - m_start,
                m_absolute.endPosition - m_start};
}

// ---- scale ----

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->setDuration(duration);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->setDuration(duration);
    a->m_endX = factorX;
    a->m_endY = factorY;
    return autoreleased(a);
}

// Here m_endX and m_endY hold factors, not end scales, so the deltas set by the base are replaced.
// From scale 2 with factor 1.5 the delta is 2 * 1.5 - 2 = 1, ending at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

// ---- rotation ----

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->setDuration(duration);
    a->m_end = angle;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns but keeps the sign: 730 becomes 10, and -450 becomes -90.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = m_end - m_start;
    if (std::fabs(m_end) <= 360) {
        // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and
        // finishes at 370 rather than 10.
        if (m_delta > 180) m_delta -= 360;
        if (m_delta < -180) m_delta += 360;
    }
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::create(float duration, float delta) {
    auto* a = new RotateBy();
    a->setDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

// ---- opacity ----

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = new FadeTo();
    a->setDuration(duration);
    a->m_end = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // The clamp matters because converting a float outside the range of unsigned char is
    // undefined. Halfway from 255 to 0 the value is 127.5, stored as 128.
    float value = std::clamp(m_start + (static_cast<float>(m_end) - m_start) * t, 0.0f, 255.0f);
    // Rounds half away from zero like lround, without its call: value + 0.5 is exact in double.
    m_target->setOpacity(static_cast<unsigned char>(static_cast<double>(value) + 0.5));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->setDuration(duration);
    a->m_end = 255;
    return autoreleased(a);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity the base has read, so the fade begins at 0 even on a node that is
    // already visible.
    m_start = 0;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->setDuration(duration);
    a->m_end = 0;
    return autoreleased(a);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    m_start = 255;
}

// Only the duration is set; inside a Sequence it delays the start of the children after it.
DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->setDuration(duration);
    return autoreleased(a);
}

// ---- composition ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) { return fromRetained(retainAll(actions)); }

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return fromRetained(retainAll(actions)); }

// Takes over the references gained in retainAll; the destructor gives them back. An empty list
// yields a sequence of length 0 whose update does nothing.
Sequence* Sequence::fromRetained(std::vector<FiniteTimeAction*> retained) {
    auto* a = new Sequence();
    a->m_actions = std::move(retained);
    float total = 0;
    for (FiniteTimeAction* child : a->m_actions) total += child->getDuration();
    a->setDuration(total);
    return autoreleased(a);
}

Sequence::~Sequence() { releaseAll(m_actions); }

// No child is started yet. update starts each one when its turn comes, so it captures the values
// left by the children before it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentAction = m_actions.empty() ? nullptr : m_actions.front();
    m_currentStart = 0;
    m_currentStarted = false;
}

// Only a child that has been started and not yet finished is stopped; later ones never saw the
// target.
void Sequence::stop() {
    if (m_currentStarted && m_currentAction) m_currentAction->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// One call may finish several children. With durations 1 and 2 and t = 0.5, now is 1.5: the first
// child gets update(1) and stop, then the second starts and gets (1.5 - 1) / 2 = 0.25. Children of
// length 0 are started and finished within the same call.
void Sequence::update(float t) {
    float now = t * m_duration;
    while (m_target && m_currentAction) {
        FiniteTimeAction* child = m_currentAction;
        if (!m_currentStarted) {
            child->startWithTarget(m_target);
            m_currentStarted = true;
        }
        float d = child->getDuration();
        // At t >= 1 every remaining child finishes whatever the rounding in the summed durations;
        // the epsilon does the same for a child that ends a hair after now.
        bool finishes = t >= 1 || now + kTimeEpsilon >= m_currentStart + d;
        if (!finishes) {
            child->update(d > 0 ? (now - m_currentStart) / d : 1);
            return;
        }
        // The full value goes out before stop, so the child lands on its end state even if a long
        // frame skipped past it.
        child->update(1);
        if (!m_target) return;  // a call-back stopped this sequence
        child->stop();
        m_currentStarted = false;
        ++m_current;
        m_currentAction = m_current < m_actions.size() ? m_actions[m_current] : nullptr;
        m_currentStart += d;
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) { return fromRetained(retainAll(actions)); }

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return fromRetained(retainAll(actions)); }

Spawn* Spawn::fromRetained(std::vector<FiniteTimeAction*> retained) {
    auto* a = new Spawn();
    a->m_actions = std::move(retained);
    float longest = 0;
    for (FiniteTimeAction* child : a->m_actions) longest = std::max(longest, child->getDuration());
    a->setDuration(longest);
    return autoreleased(a);
}

Spawn::~Spawn() { releaseAll(m_actions); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    // All children start together, so each captures the target before any sibling's update has
    // changed it.
    for (FiniteTimeAction* child : m_actions) child->startWithTarget(target);
}

void Spawn::stop() {
    // m_finished is empty until the first start, so stopping earlier touches no child. Marking all
    // as finished afterwards keeps a second stop from reaching them again.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i]) m_actions[i]->stop();
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* child = m_actions[i];
        float d = child->getDuration();
        // A child of length 0 completes on the first update, and t >= 1 completes whatever is
        // left. With durations 1 and 2 at t = 0.75, now is 1.5: the first child gets 1 and is
        // stopped, the second gets 0.75.
        float local = (d > 0 && t < 1) ? std::min(1.0f, now / d) : 1.0f;
        if (d > 0 && now + kTimeEpsilon >= d) local = 1.0f;
        child->update(local);
        if (!m_target) return;
        if (local >= 1) {
            child->stop();
            m_finished[i] = true;
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = new Repeat();
    a->m_inner = action;
    if (action) action->retain();
    a->m_times = times;
    a->setDuration(action ? action->getDuration() * static_cast<float>(times) : 0);
    return autoreleased(a);
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_inner && m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // Once m_completed equals m_times the inner action is already stopped; setting them equal
    // below also ends the loop in update when a call-back stops this action from inside it.
    if (m_inner && m_completed < m_times) m_inner->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!m_inner) return;
    // The whole part counts finished rounds, the rest is progress in the current one. With 3 times
    // and t = 0.5, loops is 1.5: one round completes, the inner action restarts and gets 0.5. At t
    // >= 1 the exact count is used so that rounding cannot drop the last round.
    float loops = t >= 1 ? static_cast<float>(m_times) : t * static_cast<float>(m_times);
    while (m_target && m_completed < m_times && loops + kTimeEpsilon >= static_cast<float>(m_completed + 1)) {
        m_inner->update(1);
        if (!m_target) return;
        m_inner->stop();
        // Restarting captures the target anew, so a relative inner action carries on from where
        // the last round ended.
        if (++m_completed < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_target && m_completed < m_times) m_inner->update(loops - static_cast<float>(m_completed));
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    a->m_inner = action;
    if (action) action->retain();
    return autoreleased(a);
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner) m_inner->stop();
    Action::stop();
}

// Returns false in every case, so ActionManager::update does not finish it; it runs until removed.
bool RepeatForever::step(float dt) {
    if (!m_inner || !m_target) return false;
    if (!m_inner->step(dt) || !m_target) return false;
    // Time beyond the end of the round goes into the next one, keeping the rhythm independent of
    // frame length: a body of 1 s at 1.1 s elapsed restarts and steps by 0.1. It has to be read
    // before the restart.
    float overshoot = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // A zero-length body runs once per frame rather than looping without end.
    if (overshoot > 0 && m_inner->getDuration() > 0) m_inner->step(overshoot);
    return false;
}

// ---- easing ----

bool ActionEase::initWith(ActionInterval* inner) {
    if (!inner) return false;
    m_inner = inner;
    inner->retain();
    setDuration(inner->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

// Drives the inner action's update directly with the curved progress; its step is not used, so the
// timing is this action's own.
void ActionEase::update(float t) {
    if (m_inner) m_inner->update(ease(t));
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* inner) {
    auto* a = new EaseBounceIn();
    a->initWith(inner);
    return autoreleased(a);
}

// The bounce curve mirrored in time and value, so the small bounces come first: t = 0 gives 1 -
// bounceOut(1) = 0.
float EaseBounceIn::ease(float t) const { return 1 - bounceOut(1 - t); }

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    auto* a = new EaseSineOut();
    a->initWith(inner);
    return autoreleased(a);
}

float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* a = new EaseIn();
    a->initWith(inner);
    a->m_rate = rate;
    return autoreleased(a);
}

// With rate 2, t = 0.5 gives 0.25: a rate above 1 starts slowly.
float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* a = new EaseOut();
    a->initWith(inner);
    a->m_rate = rate;
    return autoreleased(a);
}

// The inverse of EaseIn's curve: rate 2 maps 0.25 to 0.5. A rate of 0 or below falls back to
// linear, which also avoids dividing by zero.
float EaseOut::ease(float t) const { return m_rate > 0 ? std::pow(t, 1 / m_rate) : t; }

// ---- instants ----

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

Place* Place::create(Vec2 position) {
    auto* a = new Place();
    a->m_position = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* a = new CallFunc();
    a->m_callback = std::move(callback);
    return autoreleased(a);
}
// The call-back may remove the running action. ActionManager holds back the release until the step
// returns, so the composite and the children it retains outlive the call.
void CallFunc::update(float) {
    if (m_callback) m_callback();
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
// Clean-up removes the node's actions, including the one running this, so a composite around it
// can find m_target null right after this update.
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

}  // namespace engine
