#include "engine/core/Ref.h"

#include "engine/core/Log.h"

namespace engine {

Ref::~Ref() {
    if (!m_slot) return;
    m_slot->object = nullptr;
    dropSlot(m_slot);
}

void Ref::releaseLast() {
    KPX_ASSERT(m_refs > 0, "release of an object with no reference left");
    if (m_refs == 0) return;
    if (--m_refs == 0) {
        if (m_slot) m_slot->object = nullptr;  // weak handles read as gone before any destructor runs
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

Ref::WeakSlot* Ref::weakSlot() {
    if (!m_slot) m_slot = new (smallObjects::allocate(sizeof(WeakSlot))) WeakSlot{this, 1};  // the object's hold
    return m_slot;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // The two lists trade places, so both keep their capacity: a frame's drain allocates nothing.
    // A drain reached from a destructor during a drain walks a list of its own.
    std::vector<Ref*> nested;
    std::vector<Ref*>& batch = m_draining ? nested : m_batch;
    const bool outer = !m_draining;
    m_draining = true;
    while (!m_objects.empty()) {
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
        batch.clear();
    }
    if (outer) m_draining = false;
}

}  // namespace engine
