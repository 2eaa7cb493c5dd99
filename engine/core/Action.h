#pragma once
// Actions: timed changes of a node, run by the ActionManager through Node::runAction.
//
// An action runs on one target at a time. Each frame the manager calls step(dt), which says
// whether the action is done; interval actions map their elapsed time to a progress t in [0, 1]
// and apply update(t). A stopped or removed action no longer touches its target (getTarget()
// reads null): composite actions check this after every child so that a call-back may stop its
// own sequence or destroy the target.
// Actions are created autoreleased by their create() functions; the manager retains what it runs.
//
// Index: Action, FiniteTimeAction, ActionInterval, ActionInstant (base classes) - Actions.h holds
// the concrete actions.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped by its composite; detaches the target.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt and answers isDone() as it stands afterwards.
    virtual bool step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The manager's removal: the action stops touching its target without running stop().
    void detachTarget() { m_target = nullptr; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Final, so that a step tests its end without a virtual call.
    bool isDone() const final { return reachedEnd(); }
    bool step(float dt) final;
    float getElapsed() const { return m_elapsed; }

protected:
    void setDuration(float duration);
    // Sums of a float frame step may land a hair short of the duration.
    static constexpr float kTimeEpsilon = 1e-5f;
    bool reachedEnd() const { return m_elapsed + kTimeEpsilon >= m_duration; }
    float m_elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    bool step(float dt) override;

private:
    bool m_done = false;
};

}  // namespace engine
