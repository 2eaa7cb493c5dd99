#pragma once
// The concrete actions. Each create() returns an autoreleased action; run it with Node::runAction.
//
// Index: movement (MoveBy, MoveTo, BezierBy, BezierTo), scale (ScaleTo, ScaleBy), rotation
// (RotateTo, RotateBy), opacity (FadeIn, FadeOut, FadeTo), time (DelayTime), composition
// (Sequence, Spawn, Repeat, RepeatForever), easing (EaseBounceIn, EaseSineOut, EaseIn, EaseOut),
// instants (Show, Hide, Place, CallFunc, RemoveSelf).
//
// Relative actions (MoveBy, BezierBy, ScaleBy, RotateBy) read the target's value when they start;
// absolute ones (MoveTo, BezierTo, ScaleTo, RotateTo, FadeTo) move from it to their end value.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    Vec2 m_end;
};

// A cubic Bézier path: start point, two control points, end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);  // points relative to the start
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_config;
    Vec2 m_start;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);  // absolute points
    void startWithTarget(Node* target) override;

private:
    BezierConfig m_absolute;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
    float m_deltaX = 0, m_deltaY = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
};

// Rotates to an angle. A target within one turn (|angle| <= 360) is reached the shorter way round;
// a target beyond one turn spins the whole difference, so RotateTo(0.5, 720) gives two turns from
// any resting angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0;
    float m_start = 0;
    float m_delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta = 0;
    float m_start = 0;
};

// Opacity from its value at start to the given one (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    unsigned char m_end = 255;
    unsigned char m_start = 255;
};

// From fully transparent to opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
};

// From opaque to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

// Runs its actions one after the other; an instant action in it runs exactly once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static Sequence* fromRetained(std::vector<FiniteTimeAction*> retained);
    std::vector<FiniteTimeAction*> m_actions;  // retained
    size_t m_current = 0;
    FiniteTimeAction* m_currentAction = nullptr;  // m_actions[m_current], null past the last
    float m_currentStart = 0;  // the durations before the current action, summed in order
    bool m_currentStarted = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static Spawn* fromRetained(std::vector<FiniteTimeAction*> retained);
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<bool> m_finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteTimeAction* m_inner = nullptr;  // retained
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    bool step(float dt) override;

private:
    ActionInterval* m_inner = nullptr;  // retained
};

// Easing: maps the progress of an inner interval action through a curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWith(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    ActionInterval* m_inner = nullptr;  // retained
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

// t^rate (EaseIn) and 1 - (1 - t)^rate style curves (EaseOut: t^(1/rate)).
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
    float m_rate = 2;
};

class EaseOut : public EaseIn {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;

private:
    Vec2 m_position;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    void update(float t) override;

private:
    std::function<void()> m_callback;
};

// Removes the target from its parent with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

}  // namespace engine
