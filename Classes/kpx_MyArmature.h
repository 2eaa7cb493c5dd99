#pragma once
// A pooled animation object: an armature created by name that pieces and removal effects borrow
// from the animation pool (kpx_MyArmaturePool) instead of building a new one each time.
//
// Ownership: create() hands the object out autoreleased and takes one extra reference that
// belongs to the pool: whoever creates one pushes it into a pool list at once, and the pool
// drops that reference (deleteArmature, or its own teardown). The object therefore survives
// being detached from its piece or holder. Key is the name it was created for; IsUse says a
// piece or a running removal has it; IsRemove marks a removal animation; IsMapLyar is not used.

#include <string>

#include "engine/armature/Armature.h"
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
};
