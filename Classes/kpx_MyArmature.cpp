/*
 * Builds pooled animation objects in their starting state, marked as in use, and looks after the
 * holder node each may stand in.
 */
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

engine::Node* kpx_MyArmature::holder(int zOrder) {
    if (!m_holder) {
        // A node has one parent at a time, so the object leaves its present one before joining the
        // holder.
        removeFromParentAndCleanup(true);
        m_holder = engine::RefPtr<engine::Node>(engine::Node::create());
        m_holder->addChild(this, zOrder);
    }
    return m_holder.get();
}

void kpx_MyArmature::dropHolder() {
    if (!m_holder) return;
    // The object may stand under another parent by now, which is left alone.
    if (getParent() == m_holder.get()) removeFromParentAndCleanup(true);
    m_holder = engine::RefPtr<engine::Node>();
}
