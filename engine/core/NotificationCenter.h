#pragma once
// Named notifications posted to observers (for example "event_come_to_foreground").
//
// Observers are identified by a target; the centre does not own them and drops an observer whose
// target is gone. Posting calls observers in registration order; observers added while posting
// hear from the next post. Render thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Observer = std::function<void(Ref* object)>;
    static NotificationCenter& instance();

    void addObserver(Ref* target, const std::string& name, Observer observer);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const { return m_entries.size(); }

private:
    struct Entry {
        Ref* target;
        WeakRef<Ref> alive;
        std::string name;
        Observer observer;
        bool removed;
    };
    std::vector<Entry> m_entries;
    int m_posting = 0;
};

}  // namespace engine
