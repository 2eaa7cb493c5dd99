#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Inline, like Director::instance(): every node reaches them as it enters, leaves and dies.
Scheduler& scheduler() { return Director::instance().getScheduler(); }
ActionManager& actions() { return Director::instance().getActionManager(); }

// Child lists of destroyed nodes, kept with their room for another node's first children: a board
// makes and destroys thousands of small parents (a piece and its picture, an armature and its
// bones). Only small lists are kept, and only so many.
constexpr size_t kSpareLists = 1024;
constexpr size_t kLargestSpare = 16;

std::vector<std::vector<Node*>>& spareChildLists() {
    // Never destroyed: nodes may still be released during static destruction.
    static auto* spare = [] {
        auto* lists = new std::vector<std::vector<Node*>>();
        lists->reserve(kSpareLists);
        return lists;
    }();
    return *spare;
}

void takeSpareList(std::vector<Node*>& children) {
    auto& spare = spareChildLists();
    if (spare.empty()) {
        children.reserve(4);  // room for a piece's overlays or an armature's bones at once
        return;
    }
    children.swap(spare.back());
    spare.pop_back();
}

void giveBackList(std::vector<Node*>& children) {
    if (children.capacity() == 0 || children.capacity() > kLargestSpare) return;
    auto& spare = spareChildLists();
    if (spare.size() == kSpareLists) return;
    children.clear();
    spare.push_back(std::move(children));
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Released without clean-up: nothing may keep calling into this node.
    if (m_actionElement) actions().forgetTarget(this);
    scheduler().unscheduleAllForTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    giveBackList(m_children);
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    KPX_ASSERT(child != nullptr, "addChild of a null node");
    if (!child) return;
    KPX_ASSERT(child->m_parent == nullptr, "addChild of a node that already has a parent");
    if (child->m_parent) return;
    KPX_ASSERT(child != this, "a node cannot be its own child");
    if (child == this) return;
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    onChildAdded(child);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    if (m_children.capacity() == 0) takeSpareList(m_children);
    m_children.insert(endOfZRun(m_children.begin(), m_children.end(), zOrder), child);
}

// Children are sorted by z-order: a child is looked for from the start of its own z-order's run
// (a board has hundreds of children, a few dozen of each z-order). The run is scanned by address
// alone: reading each sibling's z-order would touch every one of them.
std::vector<Node*>::iterator Node::findChild(const Node* child) {
    const auto first = std::lower_bound(m_children.begin(), m_children.end(), child->m_zOrder,
                                        [](const Node* n, int z) { return n->m_zOrder < z; });
    return std::find(first, m_children.end(), child);
}

std::vector<Node*>::iterator Node::endOfZRun(std::vector<Node*>::iterator first, std::vector<Node*>::iterator last,
                                             int zOrder) {
    // Most children go last: their place is found without a search.
    if (first == last || (*(last - 1))->m_zOrder <= zOrder) return last;
    return std::upper_bound(first, last, zOrder, [](int z, const Node* n) { return z < n->m_zOrder; });
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = findChild(child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    const auto it = findChild(child);
    if (it == m_children.end()) return;
    // The child goes to the end of its new z-order's run, as if added again: only the children
    // between its old and new places move.
    if (zOrder >= child->m_zOrder) {
        std::rotate(it, it + 1, endOfZRun(it + 1, m_children.end(), zOrder));
    } else {
        std::rotate(endOfZRun(m_children.begin(), it, zOrder), it, it + 1);
    }
    child->m_zOrder = zOrder;
}

void Node::reorderChildren(const std::vector<Node*>& children, int zOrder) {
    // Each child in turn would go last among `zOrder`: together they end that run in list order.
    bool onePass = true;
    for (Node* child : children) {
        if (!child || child->m_parent != this || child->m_beingReordered) onePass = false;
        if (child && child->m_parent == this) child->m_beingReordered = true;
    }
    if (!onePass) {
        for (Node* child : children)
            if (child) child->m_beingReordered = false;
        for (Node* child : children) reorderChild(child, zOrder);
        return;
    }
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](const Node* child) { return child->m_beingReordered; }),
                     m_children.end());
    for (Node* child : children) {
        child->m_beingReordered = false;
        child->m_zOrder = zOrder;
    }
    m_children.insert(endOfZRun(m_children.begin(), m_children.end(), zOrder), children.begin(), children.end());
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

// ---- geometry ----

AffineTransform Node::nodeToParentTransform() const {
    // Most nodes are not turned: cos 0 and sin ±0 are exact, so they need no call.
    float c = 1, s = m_rotation;
    if (m_rotation != 0) {
        const float radians = m_rotation * 3.14159265358979f / 180.0f;
        c = std::cos(radians), s = std::sin(radians);
    }
    // Clockwise rotation on screen (y up): x' = x cos + y sin, y' = -x sin + y cos.
    Vec2 anchor = getAnchorPointInPoints();
    // Scenes and layers put their origin, not their anchor, at the position.
    Vec2 position = m_ignoreAnchorForPosition ? m_position + anchor : m_position;
    AffineTransform t{c * m_scaleX, -s * m_scaleX, s * m_scaleY, c * m_scaleY, position.x, position.y};
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + getAnchorPointInPoints()); }

Rect Node::boundingBox() const {
    AffineTransform t = nodeToParentTransform();
    Vec2 corners[] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}), t.apply({0, m_contentSize.height}),
                      t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (Vec2 p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- appearance ----

unsigned char Node::getDisplayedOpacity() const {
    unsigned value = m_opacity;
    for (const Node* n = this; n->m_cascadeOpacity && n->m_parent; n = n->m_parent)
        value = value * n->m_parent->m_opacity / 255;
    return static_cast<unsigned char>(value);
}

// ---- lifecycle ----

// A child's hook may add or remove siblings: every walk below goes over a retained copy of the
// children. Most nodes reached by a walk have no child or one (a piece's picture, a removal's
// holder); they are answered here without the copy.
template <class F>
inline void Node::forEachChild(F&& f) {
    const size_t count = m_children.size();
    if (count == 0) return;
    if (count == 1) {
        RefPtr<Node> only(m_children.front());
        f(only.get());
        return;
    }
    forEachChildSnapshot(f);
}

// Out of line: its copy's stack frame would otherwise weigh on every hook of a leaf.
template <class F>
[[gnu::noinline]] void Node::forEachChildSnapshot(F&& f) {
    // A few children (an armature's bones) are copied onto the stack.
    const size_t count = m_children.size();
    constexpr size_t kOnStack = 8;
    Node* onStack[kOnStack];
    std::vector<Node*> onHeap;
    Node** snapshot = onStack;
    if (count > kOnStack) {
        onHeap.assign(m_children.begin(), m_children.end());
        snapshot = onHeap.data();
    } else {
        std::copy(m_children.begin(), m_children.end(), onStack);
    }
    for (size_t i = 0; i < count; ++i) snapshot[i]->retain();
    for (size_t i = 0; i < count; ++i)
        if (snapshot[i]->m_parent == this) f(snapshot[i]);
    for (size_t i = 0; i < count; ++i) snapshot[i]->release();  // in child order
}

void Node::onEnter() {
    m_running = true;
    forEachChild([](Node* child) { child->onEnter(); });
    if (!m_pausedByUser) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    m_running = false;
    forEachChild([](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](Node* child) { child->cleanup(); });
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    KPX_ASSERT(action != nullptr, "runAction of a null action");
    actions().addAction(action, this, schedulesArePaused());
    return action;
}

void Node::stopAction(Action* action) { actions().removeAction(action); }

void Node::stopAllActions() {
    // Clean-up reaches every node of a subtree; most have no action to stop.
    if (m_actionCount) actions().removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::findActionByTag(int tag) const { return actions().getActionByTag(tag, const_cast<Node*>(this)); }

unsigned Node::numberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(const_cast<Node*>(this)); }

// ---- scheduling ----

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, priority, schedulesArePaused(), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, Scheduler::Callback callback, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, schedulesArePaused());
}

void Node::scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay) {
    scheduler().scheduleOnce(this, key, std::move(callback), delay, schedulesArePaused());
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

void Node::unscheduleAllSelectors() { scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(const_cast<Node*>(this), key); }

void Node::pauseSchedulerAndActions() {
    m_pausedByUser = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    m_pausedByUser = false;
    if (!m_running) return;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine
