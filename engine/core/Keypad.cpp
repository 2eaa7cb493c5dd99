/*
 * Delivers queued keys to registered delegates and lets handlers change the registrations while a
 * key is being delivered. Removals only mark entries and additions wait in a second list, until
 * purge() applies both once the key has reached the last delegate.
 */
#include "engine/core/Keypad.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

KeypadDelegate::~KeypadDelegate() {
    // Checking exists() first keeps a dying delegate from creating a Director just to unregister.
    if (Director::exists()) Director::instance().getKeypadDispatcher().removeDelegate(this);
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // An entry marked as removed does not count as registered, so a delegate removed during
    // delivery can be added again at once.
    if (!delegate || isRegistered(delegate)) return;
    (m_dispatching ? m_pending : m_entries).push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto* list : {&m_entries, &m_pending})
        for (auto& e : *list)
            if (e.delegate == delegate) e.removed = true;
    if (!m_dispatching) purge();
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto* list : {&m_entries, &m_pending})
        for (auto& e : *list) e.removed = true;
    if (!m_dispatching) purge();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    for (auto* list : {&m_entries, &m_pending})
        for (const auto& e : *list)
            if (e.delegate == delegate && !e.removed) return true;
    return false;
}

void KeypadDispatcher::dispatchQueued() {
    std::vector<Key> keys;
    // Emptying the queue first means a key queued by a handler waits for the next call instead of
    // extending this loop.
    keys.swap(m_queue);
    for (Key key : keys) dispatch(key);
}

void KeypadDispatcher::dispatch(Key key) {
    m_dispatching = true;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].removed) continue;
        if (key == Key::Back) {
            m_entries[i].delegate->keyBackClicked();
        } else {
            m_entries[i].delegate->keyMenuClicked();
        }
    }
    m_dispatching = false;
    purge();
}

void KeypadDispatcher::purge() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
    for (const Entry& e : m_pending)
        if (!e.removed) m_entries.push_back(e);
    m_pending.clear();
}

}  // namespace engine
