/*
 * Keeps observers in one flat list and calls those whose name matches the posted one. Removing an
 * observer, or finding its target gone, only marks the entry. Marked entries are erased when the
 * outermost post ends, so indexes stay valid through nested posts.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(Ref* target, const std::string& name, Observer observer) {
    for (const Entry& e : m_entries)
        if (!e.removed && e.target == target && e.name == name) return;
    // The raw pointer serves only for comparison; the weak handle tells whether the target still
    // exists.
    m_entries.push_back({target, WeakRef<Ref>(target), name, std::move(observer), false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Entry& e : m_entries)
        if (e.target == target && e.name == name) e.removed = true;
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (Entry& e : m_entries)
        if (e.target == target) e.removed = true;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    // Taken before the walk: with 3 entries, one added by a callback lands at index 3 and this
    // walk stops before it.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || m_entries[i].name != name) continue;
        if (!m_entries[i].alive) {
            m_entries[i].removed = true;
            continue;
        }
        Observer observer = m_entries[i].observer;  // the list may grow while it runs
        observer(object);
    }
    if (--m_posting > 0) return;  // an outer post is still walking the list
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
}

}  // namespace engine
