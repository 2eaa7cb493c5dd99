#pragma once
// The keypad: the Android back and menu keys.
//
// Hosts queue key presses; the Director delivers them at the start of the frame, after touches, to
// every registered delegate in registration order. A delegate added or removed during delivery
// takes effect from the next key. A KeypadDelegate unregisters itself when destroyed.

#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

enum class Key { Back, Menu };

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    void queue(Key key) { m_queue.push_back(key); }
    void clearQueue() { m_queue.clear(); }
    void dispatchQueued();
    void dispatch(Key key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    void purge();

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    std::vector<Key> m_queue;
    bool m_dispatching = false;
};

}  // namespace engine
