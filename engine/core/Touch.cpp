/*
 * Delivers queued touches to registered delegates and remembers which handler claimed which touch.
 * A began event is offered down the sorted handler list, and a handler that accepts it stores the
 * touch id; later events for that id go by this claim. During a dispatch, handlers are added to a
 * pending list and removed by a mark, so the walk's indexes stay valid until purge() applies both
 * afterwards.
 */
#include "engine/core/Touch.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

// The dispatcher holds raw pointers, so a dying delegate must take itself out. The check avoids
// reaching for a Director that does not exist.
TouchDelegate::~TouchDelegate() {
    if (Director::exists()) Director::instance().getTouchDispatcher().removeDelegate(this);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate || isRegistered(delegate)) return;
    Handler handler{delegate, priority, swallowsTouches, m_nextOrder++, false, {}};
    if (m_dispatching) {
        m_pending.push_back(std::move(handler));
    } else {
        insert(std::move(handler));
    }
}

void TouchDispatcher::insert(Handler handler) {
    // Among equal priorities the higher order number goes first: with #3 and #1 present, a new #5
    // goes to the front, while a re-inserted #2 lands between them.
    auto pos = std::lower_bound(m_handlers.begin(), m_handlers.end(), handler, [](const Handler& a, const Handler& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
    });
    m_handlers.insert(pos, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&m_handlers, &m_pending})
        for (auto& h : *list)
            if (h.delegate == delegate) h.removed = true;
    if (!m_dispatching) purge();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_handlers, &m_pending})
        for (auto& h : *list) h.removed = true;
    if (!m_dispatching) purge();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&m_handlers, &m_pending})
        for (auto& h : *list)
            if (h.delegate == delegate && !h.removed) {
                // The copy keeps the registration order and the claims, so a touch in progress
                // stays with its handler. The append may move the pending list being walked, hence
                // the return right after it. In a dispatch, the moved handler sits out the rest of
                // the current event.
                Handler moved = h;
                h.removed = true;
                moved.priority = priority;
                m_pending.push_back(std::move(moved));
                if (!m_dispatching) purge();
                return;
            }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    for (auto* list : {&m_handlers, &m_pending})
        for (const auto& h : *list)
            if (h.delegate == delegate && !h.removed) return true;
    return false;
}

void TouchDispatcher::purge() {
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return h.removed; }),
                     m_handlers.end());
    std::vector<Handler> pending;
    pending.swap(m_pending);
    for (auto& h : pending)
        if (!h.removed) insert(std::move(h));
}

void TouchDispatcher::dispatchQueued() {
    std::vector<TouchEvent> events;
    // Swapping first means that events queued by a handler wait for the next drain and cannot
    // disturb this loop.
    events.swap(m_queue);
    for (const TouchEvent& e : events) dispatch(e);
}

Touch* TouchDispatcher::touchFor(const TouchEvent& event) {
    for (Touch& t : m_touches)
        if (t.getID() == event.id) return &t;
    return nullptr;
}

void TouchDispatcher::dispatch(const TouchEvent& event) {
    if (!m_enabled) return;
    if (event.phase == TouchPhase::Began) {
        if (touchFor(event)) return;  // a second began for a touch in progress is ignored
        m_touches.emplace_back(event.id, event.location);
    }
    Touch* found = touchFor(event);
    if (!found) return;  // moved/ended without a began
    // A began touch keeps start, previous and current location equal, so its delta is zero. A move
    // from (10, 10) to (14, 10) gives a delta of (4, 0).
    if (event.phase != TouchPhase::Began) found->moveTo(event.location);
    Touch touch = *found;  // handlers get a stable copy; m_touches may change under them

    m_dispatching = true;
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        Handler& h = m_handlers[i];
        if (h.removed) continue;
        auto claim = std::find(h.claimed.begin(), h.claimed.end(), event.id);
        bool stop = false;
        switch (event.phase) {
        case TouchPhase::Began:
            if (h.delegate->ccTouchBegan(&touch)) {
                // The delegate may have removed itself inside the call; then no claim is stored,
                // but its swallowing still stops the walk.
                if (!m_handlers[i].removed) m_handlers[i].claimed.push_back(event.id);
                stop = m_handlers[i].swallows;
            }
            break;
        case TouchPhase::Moved:
            if (claim == h.claimed.end()) break;
            stop = h.swallows;
            h.delegate->ccTouchMoved(&touch);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (claim == h.claimed.end()) break;
            // The claim ends before the delegate is told, so it is already gone if the call
            // changes the handlers.
            h.claimed.erase(claim);
            stop = h.swallows;
            if (event.phase == TouchPhase::Ended) {
                h.delegate->ccTouchEnded(&touch);
            } else {
                h.delegate->ccTouchCancelled(&touch);
            }
            break;
        }
        if (stop) break;
    }
    m_dispatching = false;
    purge();

    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                       [&](const Touch& t) { return t.getID() == event.id; }),
                        m_touches.end());
    } else if (Touch* t = touchFor(event)) {
        *t = touch;
    }
}

}  // namespace engine
