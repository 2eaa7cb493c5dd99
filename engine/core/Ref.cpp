#include "engine/core/Ref.h"

#include "engine/core/Log.h"

namespace engine {

Ref::~Ref() {
    if (m_slot) *m_slot = nullptr;
}

void Ref::release() {
    KPX_ASSERT(m_refs > 0, "release of an object with no reference left");
    if (m_refs == 0) return;
    if (--m_refs == 0) {
        if (m_slot) *m_slot = nullptr;  // weak handles read as gone before any destructor runs
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<Ref*>& Ref::weakSlot() {
    if (!m_slot) m_slot = std::make_shared<Ref*>(this);
    return m_slot;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
