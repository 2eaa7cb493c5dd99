#pragma once
// Touches and the targeted touch dispatcher.
//
// Hosts queue touch events (in design points, origin bottom left); the Director drains the queue
// once per frame, at the start of the frame. For each event:
// - began: handlers are asked in priority order (lower priority value first; among equal
//   priorities the one registered last goes first). A handler that returns true claims the touch;
//   a claiming handler that swallows stops the walk.
// - moved, ended, cancelled: go only to the handlers that claimed that touch, in the same order,
//   stopping after a swallowing one; ended and cancelled end the claim.
// Handlers added during a dispatch take part from the next event; handlers removed during a dispatch
// are skipped at once (a handler may remove itself, or be destroyed, inside its own call).
// A TouchDelegate unregisters itself when destroyed. Render thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Touch {
public:
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool ccTouchBegan(Touch* touch) = 0;
    virtual void ccTouchMoved(Touch* touch) { (void)touch; }
    virtual void ccTouchEnded(Touch* touch) { (void)touch; }
    virtual void ccTouchCancelled(Touch* touch) { (void)touch; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase;
    int id;
    Vec2 location;
};

class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    // While disabled (during scene transitions) queued events are dropped.
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    void queue(const TouchEvent& event) { m_queue.push_back(event); }
    // Forgets queued events and touches in progress (a fresh start, without delivering anything).
    void clearTouches() {
        m_queue.clear();
        m_touches.clear();
        for (auto& h : m_handlers) h.claimed.clear();
    }
    // Dispatches every queued event in order.
    void dispatchQueued();
    void dispatch(const TouchEvent& event);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        uint64_t order;
        bool removed;
        std::vector<int> claimed;
    };
    void insert(Handler handler);
    void purge();
    Touch* touchFor(const TouchEvent& event);

    std::vector<Handler> m_handlers;  // sorted: priority ascending, newest first among equals
    std::vector<Handler> m_pending;
    std::vector<Touch> m_touches;  // touches in progress
    std::vector<TouchEvent> m_queue;
    uint64_t m_nextOrder = 0;
    bool m_dispatching = false;
    bool m_enabled = true;
};

}  // namespace engine
