#pragma once
// The scheduler: per-frame updates ordered by priority, interval timers and one-shot call-backs.
//
// Targets are not owned: every entry holds a weak handle to its target and is dropped once the
// target is gone (nodes also unschedule themselves on clean-up and destruction).
// Walk safety: entries added during a tick first run in the next frame; entries removed during a
// tick are skipped at once. Interval timers keep their phase (the overshoot carries over), so a
// 1.0 s timer at 60 fps fires every 60 frames. Render thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

    // One per-frame update per target; lower priority runs first, equal priorities in the order
    // they were scheduled. Scheduling a second update for the same target is ignored.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);

    // Calls `callback` every `interval` seconds (every frame when 0) after an initial `delay`,
    // repeat + 1 times in all (kRepeatForever: until unscheduled). The callback receives the time
    // since its previous call. Scheduling an existing key of the target replaces its callback and
    // timing but keeps the time already elapsed.
    void schedule(Ref* target, const std::string& key, Callback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay, bool paused = false);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(Ref* target, const std::string& key) const;
    bool hasUpdate(Ref* target) const;

    // Pauses or resumes every entry of the target (new entries take the flag given when scheduled).
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    void tick(float dt);
    size_t entryCount() const { return m_updates.size() + m_timers.size(); }

private:
    struct UpdateEntry {
        Ref* target;
        WeakRef<Ref> alive;
        int priority;
        uint64_t order;
        Callback callback;
        bool paused;
        bool removed;
    };
    // What every frame reads comes first, within one or two cache lines; the key and callback
    // are read only when the timer is looked up or fires.
    struct Timer {
        Ref* target;
        WeakRef<Ref> alive;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned fired;
        bool waitingForDelay;
        bool paused;
        bool removed;
        std::string key;
        Callback callback;
    };

    void insertUpdate(UpdateEntry entry);
    void setTargetPaused(Ref* target, bool paused);
    void runTimer(Timer& timer, float dt);
    void fire(Timer& timer, double due);
    void purge();
    Timer* findTimer(Ref* target, const std::string& key);
    // A target without entries (the common case for a node entering or leaving the stage) costs
    // one read of its count instead of a walk over every entry. The count lives in the target and
    // sums the entries of every scheduler; a target gone before its entries were purged takes its
    // count with it.
    static bool hasEntries(const Ref* target) { return target && target->m_schedulerEntries > 0; }
    static void countEntry(Ref* target) { ++target->m_schedulerEntries; }
    template <class Entry>
    static void forgetEntry(const Entry& entry) {
        if (Ref* target = entry.alive.get()) --target->m_schedulerEntries;
    }

    std::vector<UpdateEntry> m_updates;  // sorted by (priority, order)
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<Timer> m_timers;
    std::vector<Timer> m_pendingTimers;
    uint64_t m_nextOrder = 0;
    bool m_ticking = false;
    bool m_dirty = false;  // an entry was removed or is pending: the tick ends with a purge
};

}  // namespace engine
