#pragma once
// Reference counting, weak handles and the autorelease pool.
//
// A Ref starts with one reference owned by its creator. `create()` functions hand objects out
// autoreleased: the pool drops that first reference at the end of the frame, so an object that
// nobody retained by then is destroyed. A parent node retains its children.
//
// WeakRef<T> never keeps an object alive; it reads as null as soon as the object starts being
// destroyed. Delayed call-backs hold WeakRefs, never raw pointers, to nodes they do not run on.
// Render thread only.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SmallObjectPool.h"

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Nodes and actions come and go by the thousand as pieces are removed and dealt: their memory
    // is recycled by size (a virtual destructor hands delete the size of the whole object).
    static void* operator new(std::size_t size) { return smallObjects::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { smallObjects::deallocate(block, size); }
    // A type aligned beyond the pool's 16 bytes goes to the general allocator.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    void retain() { ++m_refs; }
    // Drops one reference; the object is deleted when none is left. Inline: most releases are
    // not the last one (child walks, handles).
    void release() {
        if (m_refs > 1) {
            --m_refs;
            return;
        }
        releaseLast();
    }
    // Hands the creator's reference to the pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned referenceCount() const { return m_refs; }

private:
    template <class T>
    friend class WeakRef;
    friend class Scheduler;
    // Where weak handles look for the object: shared by the object and its handles, freed when
    // the last of them lets go. Plain counts: render thread only, like the references.
    struct WeakSlot {
        Ref* object;
        unsigned holders;
    };
    WeakSlot* weakSlot();
    static void dropSlot(WeakSlot* slot) {
        if (--slot->holders == 0) smallObjects::deallocate(slot, sizeof(WeakSlot));
    }
    void releaseLast();

    unsigned m_refs = 1;
    // The scheduler's entries for this target, removed ones included until they are purged: kept
    // here so that a node entering or leaving the stage with nothing scheduled costs no look-up.
    unsigned m_schedulerEntries = 0;
    WeakSlot* m_slot = nullptr;  // made by the first weak handle; cleared on destruction
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) {  // NOLINT: implicit on purpose, like a pointer
        if (object) hold(static_cast<Ref*>(object)->weakSlot());
    }
    WeakRef(const WeakRef& other) { hold(other.m_slot); }
    WeakRef(WeakRef&& other) noexcept : m_slot(other.m_slot) { other.m_slot = nullptr; }
    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(m_slot, other.m_slot);
        return *this;
    }
    ~WeakRef() { reset(); }

    T* get() const { return m_slot && m_slot->object ? static_cast<T*>(m_slot->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() {
        if (m_slot) Ref::dropSlot(m_slot);
        m_slot = nullptr;
    }
    bool operator==(const WeakRef& other) const { return get() == other.get(); }

private:
    void hold(Ref::WeakSlot* slot) {
        m_slot = slot;
        if (m_slot) ++m_slot->holders;
    }
    Ref::WeakSlot* m_slot = nullptr;
};

// A strong handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) {  // NOLINT: implicit on purpose
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    RefPtr& operator=(RefPtr other) {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~RefPtr() {
        if (m_object) m_object->release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { m_objects.push_back(object); }
    // Releases every pooled object once; objects autoreleased while draining are drained too.
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_batch;  // the objects being released
    bool m_draining = false;
};

// Allocates T, runs its init(args...) and hands it out autoreleased; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
