#include "kpx_MyArmature.h"

kpx_MyArmature* kpx_MyArmature::create(const char* name) {
    auto* armature = new kpx_MyArmature();
    armature->init(name ? name : "");
    armature->setKey("");
    armature->setIsUse(true);
    armature->setIsMapLyar(false);
    armature->setIsRemove(false);
    armature->autorelease();
    armature->retain();  // the pool's reference
    return armature;
}
