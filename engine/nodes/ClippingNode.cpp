/*
 * Keeps a stencil beside the children and passes the clipping node's stage callbacks on to it,
 * since it has no parent to do so. On entry the node goes first and the stencil follows; on exit
 * and cleanup the stencil goes first. setStencil makes the same calls itself when the stencil is
 * swapped while the node is running.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    KPX_ASSERT(!stencil || stencil->getParent() == nullptr, "a clipping node's stencil must not have a parent");
    // This reference keeps the old stencil alive past the assignment, so it can still get its exit
    // calls.
    RefPtr<Node> previous = m_stencil;
    m_stencil = stencil;
    // Off stage no calls are due: the new stencil enters later, through onEnter.
    if (!isRunning()) return;
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
    }
    if (stencil) {
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { m_alphaThreshold = std::clamp(threshold, 0.0f, 1.0f); }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

}  // namespace engine
