#pragma once
// A pooled animation object: an armature created by name that pieces and removal effects borrow
// from the animation pool (kpx_MyArmaturePool) instead of building a new one each time.
//
// Ownership: create() hands the object out autoreleased and takes one extra reference that
// belongs to the pool: whoever creates one pushes it into a pool list at once, and the pool
// drops that reference (deleteArmature, or its own teardown). The object therefore survives
// being detached from its piece or holder. Key is the name it was created for; IsUse says a
// piece or a running removal has it; IsRemove marks a removal animation; IsMapLyar is not used.
// A removal object stands in a holder node of its own that it keeps between removals: the
// holder joins and leaves the board with it. While the object is the holder's child the two hold
// each other, so the pool lets go of the holder (dropHolder) before its own reference.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/armature/Armature.h"
#include "engine/core/Ref.h"
#include "kpx_Property.h"

// final: the pool reads these properties of every object it looks through; with no class derived
// from it, those calls are direct.
class kpx_MyArmature final : public engine::Armature {
    KPX_PROPERTY(std::string, Key)
    KPX_PROPERTY(bool, IsUse)
    KPX_PROPERTY(bool, IsMapLyar)
    KPX_PROPERTY(bool, IsRemove)

public:
    static kpx_MyArmature* create(const char* name);
    // Key == `key`, without the copy getKey makes (the pool asks every object it looks through).
    bool hasKey(std::string_view key) const { return m_Key == key; }
    const std::string& key() const { return m_Key; }

    // The pool's book-keeping, read and written by the pool only: the list the object is in and
    // its slot there, when it last became idle (which names its entry in the idle look-up) and
    // the look-up's queue it then joined.
    struct PoolPlace {
        const void* list = nullptr;
        size_t slot = 0;
        unsigned long long idleSince = 0;
        void* idleQueue = nullptr;
    };
    PoolPlace& poolPlace() { return m_poolPlace; }
    const PoolPlace& poolPlace() const { return m_poolPlace; }

    // The holder this object stands in, made (with this object as its child at `zOrder`) on
    // first use.
    engine::Node* holder(int zOrder);
    // Takes the object out of its holder and forgets the holder; a no-op without one.
    void dropHolder();
    // False for an object that is never handed out again (a colour clearer's): the pool keeps
    // it only for the level it was made in.
    bool isReusable() const { return m_reusable; }
    void setReusable(bool reusable) { m_reusable = reusable; }

private:
    engine::RefPtr<engine::Node> m_holder;
    bool m_reusable = true;
    PoolPlace m_poolPlace;
};
