/*
 * Runs call-backs once per frame from tick(): first the updates in priority order, then the timers
 * whose time has come. Each live list has a pending twin. While a tick walks the live lists, new
 * entries go to the twins and dropped ones are just marked, so neither vector changes size under
 * the walk. The purge() that ends a dirty tick erases marked entries, takes them off their
 * targets' counts and merges the twins. Outside a tick, additions go straight in and removals
 * purge at once.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float sums of a frame step drift a hair below the interval; this keeps a 1.0 s timer on frame 60.
constexpr double kTimeEpsilon = 1e-6;

// Passing over marked entries lets the callers' `dropped` flag turn true for a live entry alone,
// so a call that finds nothing to drop causes no purge.
template <class Entries, class Pred>
void forEachOf(Entries& entries, Pred&& pred) {
    for (auto& e : entries)
        if (!e.removed) pred(e);
}

}  // namespace

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    if (!target || hasUpdate(target)) return;
    UpdateEntry entry{target, WeakRef<Ref>(target), priority, m_nextOrder++, std::move(callback), paused, false};
    countEntry(target);
    if (m_ticking) {
        m_pendingUpdates.push_back(std::move(entry));
        // The flag makes the tick end with purge(), which moves pending entries in; without it
        // this one would stay pending.
        m_dirty = true;
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // The order number breaks ties, so an entry merged late still sorts by when it was scheduled.
    // With (0, #1), (0, #4) and (5, #2) in the list, a new (0, #6) lands after #4 and before the
    // priority 5 entry.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    m_updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (!hasEntries(target)) return;
    bool dropped = false;
    auto drop = [target, &dropped](UpdateEntry& e) {
        if (e.target == target) e.removed = dropped = true;
    };
    forEachOf(m_updates, drop);
    forEachOf(m_pendingUpdates, drop);
    m_dirty = m_dirty || dropped;
    if (dropped && !m_ticking) purge();
}

bool Scheduler::hasUpdate(Ref* target) const {
    // The count also covers other schedulers and marked entries not purged yet. Zero settles the
    // answer, but a positive count still needs the scan.
    if (!hasEntries(target)) return false;
    auto same = [target](const UpdateEntry& e) { return !e.removed && e.target == target; };
    return std::any_of(m_updates.begin(), m_updates.end(), same) ||
           std::any_of(m_pendingUpdates.begin(), m_pendingUpdates.end(), same);
}

// Marked timers don't match, so a key can be scheduled anew in the tick that dropped it. The
// result points into a vector: use it before a timer is added or purged.
Scheduler::Timer* Scheduler::findTimer(Ref* target, const std::string& key) {
    if (!hasEntries(target)) return nullptr;
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list)
            if (!t.removed && t.target == target && t.key == key) return &t;
    return nullptr;
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target) return;
    // The calls already made, the paused flag and the delay state carry on, so `paused` has no
    // effect here and a new delay counts just while the first call is still waiting for one. After
    // 3 calls, a new repeat of 5 leaves 3 more.
    if (Timer* existing = findTimer(target, key)) {
        existing->callback = std::move(callback);
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->delay = std::max(0.0f, delay);
        return;
    }
    Timer timer{target, WeakRef<Ref>(target), std::max(0.0f, interval), std::max(0.0f, delay), 0.0, repeat, 0,
                delay > 0, paused, false, key, std::move(callback)};
    countEntry(target);
    (m_ticking ? m_pendingTimers : m_timers).push_back(std::move(timer));
    m_dirty = m_dirty || m_ticking;
}

void Scheduler::scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay, bool paused) {
    schedule(target, key, std::move(callback), 0, 0, delay, paused);
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->removed = m_dirty = true;
    if (!m_ticking) purge();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!hasEntries(target)) return;
    unscheduleUpdate(target);
    bool dropped = false;
    auto drop = [target, &dropped](Timer& t) {
        if (t.target == target) t.removed = dropped = true;
    };
    forEachOf(m_timers, drop);
    forEachOf(m_pendingTimers, drop);
    m_dirty = m_dirty || dropped;
    if (dropped && !m_ticking) purge();  // a node with nothing scheduled costs one scan
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& e : *list) e.removed = true;
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list) t.removed = true;
    m_dirty = true;
    if (!m_ticking) purge();
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key) != nullptr;
}

void Scheduler::setTargetPaused(Ref* target, bool paused) {
    if (!hasEntries(target)) return;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& e : *list)
            if (e.target == target) e.paused = paused;
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list)
            if (t.target == target) t.paused = paused;
}

void Scheduler::pauseTarget(Ref* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(Ref* target) { setTargetPaused(target, false); }

bool Scheduler::isTargetPaused(Ref* target) const {
    if (!hasEntries(target)) return false;
    for (const auto& e : m_updates)
        if (!e.removed && e.target == target) return e.paused;
    for (const auto& t : m_timers)
        if (!t.removed && t.target == target) return t.paused;
    return false;
}

void Scheduler::tick(float dt) {
    m_ticking = true;
    // Indexes, not iterators: callbacks may append (to the pending lists) or mark entries removed.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry& e = m_updates[i];
        if (e.removed || e.paused) continue;
        if (!e.alive) {
            e.removed = m_dirty = true;
            continue;
        }
        // No copy: during a tick an entry is only ever marked removed (new ones wait in the
        // pending list), so neither it nor its callback changes while the callback runs.
        e.callback(dt);
    }
    for (size_t i = 0; i < m_timers.size(); ++i) runTimer(m_timers[i], dt);
    m_ticking = false;
    if (m_dirty) purge();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    if (timer.removed || timer.paused) return;
    if (!timer.alive) {
        timer.removed = m_dirty = true;
        return;
    }
    timer.elapsed += dt;
    // A delay stands in for the interval before the first call: delay 0.5 and interval 1 give
    // calls at 0.5, 1.5 and 2.5 s.
    double due = timer.waitingForDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon >= due) fire(timer, due);
}

// Apart from runTimer, so that the check every timer makes every frame inlines into the tick.
void Scheduler::fire(Timer& timer, double due) {
    float since = static_cast<float>(timer.elapsed);
    // At 1.2 s with an interval of 1, 0.2 s carries over. The clamp stops a timer that the epsilon
    // let through early from going negative. A long frame still makes one call: 3.5 s leaves 2.5,
    // and the backlog drains one call per tick.
    timer.elapsed = due > 0 ? std::max(0.0, timer.elapsed - due) : 0.0;
    timer.waitingForDelay = false;
    // With repeat 2 this compares 0, 1 and 2, giving three calls. Marking the timer before its
    // last call lets the callback schedule the same key as a new timer.
    bool last = timer.repeat != kRepeatForever && timer.fired >= timer.repeat;
    ++timer.fired;
    if (last) timer.removed = m_dirty = true;
    // The copy also keeps the running function alive when the callback reschedules its own key,
    // which assigns over the timer's callback.
    Callback callback = timer.callback;  // `timer` may move if the callback schedules
    callback(since);
}

void Scheduler::purge() {
    m_dirty = false;
    auto removed = [](const auto& e) {
        // Each entry is tested once per purge, so its target's count drops once; a target already
        // gone is skipped through the weak handle.
        if (e.removed) forgetEntry(e);
        return e.removed;
    };
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), removed), m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), removed), m_timers.end());
    std::vector<UpdateEntry> pendingUpdates;
    pendingUpdates.swap(m_pendingUpdates);
    for (auto& e : pendingUpdates)
        if (!removed(e)) insertUpdate(std::move(e));
    for (auto& t : m_pendingTimers)
        if (!removed(t)) m_timers.push_back(std::move(t));
    m_pendingTimers.clear();
}

}  // namespace engine
