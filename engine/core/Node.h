#pragma once
// The scene-graph node.
//
// Ownership: a node retains its children and releases them when they are removed; the parent
// pointer is not owning. Children are kept sorted by z-order, equal z-orders in the order they were
// added (or last reordered); getChildren() is always in that order, which is also the visiting and
// drawing order.
// Lifecycle: a node is "running" between onEnter and onExit, which reach it when it joins or leaves
// a running scene. Actions and schedules of a node that is not running (or that was paused) wait
// until it runs. Removing a node with clean-up stops its actions and schedules for good; a node's
// destructor does the same, so the scheduler and the action manager never see a freed node.
// Geometry: position is the anchor point's place in the parent; the anchor is a fraction of the
// content size. Scale and rotation (degrees, clockwise) turn about the anchor. Flip mirrors the
// node's own picture only, not its children or its coordinate space.
//
// Index: tree, geometry, appearance, lifecycle, actions, scheduling.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
struct ActionElement;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void reorderChild(Node* child, int zOrder);
    // The same as reorderChild for each of `children` in turn, in one pass over the children when
    // each is a child of this node and listed once.
    void reorderChildren(const std::vector<Node*>& children, int zOrder);
    // First child (in child order) with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    unsigned getChildrenCount() const { return static_cast<unsigned>(m_children.size()); }
    Node* getParent() const { return m_parent; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Reorders within the parent (as reorderChild).
    void setZOrder(int zOrder);
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // ---- geometry ----
    virtual void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    Vec2 getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const { return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height}; }
    // Scenes and layers sit with their origin at their position whatever their anchor.
    void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }
    virtual void setContentSize(Size size) { m_contentSize = size; }
    Size getContentSize() const { return m_contentSize; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    float getScale() const { return m_scaleX; }  // x scale; equal to y unless set apart
    virtual void setScaleX(float scale) { m_scaleX = scale; }
    virtual void setScaleY(float scale) { m_scaleY = scale; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    float getRotation() const { return m_rotation; }

    // Node space to parent space, and back.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Relative to the anchor point rather than the node's origin.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds of the transformed box).
    Rect boundingBox() const;

    // ---- appearance ----
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(unsigned char opacity) { m_opacity = opacity; }
    unsigned char getOpacity() const { return m_opacity; }
    // With cascading on, the opacity shown is this node's times its parents' (0..255).
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    unsigned char getDisplayedOpacity() const;
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B getColor() const { return m_color; }
    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its children's actions and schedules.
    virtual void cleanup();
    // Called by whatever draws the tree just before it reads this node and its children: a node
    // whose children's state is worked out late (an armature's bone pose) brings it up to date.
    virtual void willBeDrawn() {}
    bool isRunning() const { return m_running; }

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    // Inline: most nodes run no action, and the game asks every piece every frame.
    Action* getActionByTag(int tag) const { return m_actionCount ? findActionByTag(tag) : nullptr; }
    unsigned numberOfRunningActions() const;

    // ---- scheduling ----
    // Per-frame update(dt); lower priority runs earlier in the frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(const std::string& key, Scheduler::Callback callback, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, Scheduler::Callback callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;
    // Holds and releases this node's schedules and actions together.
    // Virtual: an armature brings its playhead up to date before it is held.
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();

protected:
    // Called for every child that is added, after it is inserted (subclasses may track children).
    virtual void onChildAdded(Node* child) { (void)child; }
    bool schedulesArePaused() const { return !m_running || m_pausedByUser; }

private:
    void insertChild(Node* child, int zOrder);
    std::vector<Node*>::iterator findChild(const Node* child);
    static std::vector<Node*>::iterator endOfZRun(std::vector<Node*>::iterator first,
                                                  std::vector<Node*>::iterator last, int zOrder);
    void detachChild(Node* child, bool cleanup);
    template <class F>
    void forEachChild(F&& f);
    template <class F>
    void forEachChildSnapshot(F&& f);

    // What the walks over the tree read of every node comes first, to share its cache lines.
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    bool m_running = false;
    bool m_pausedByUser = false;
    bool m_beingReordered = false;  // marked by the parent's reorderChildren while it works
    // Kept by the action manager: a node without actions is answered without a look-up.
    unsigned m_actionCount = 0;
    ActionElement* m_actionElement = nullptr;  // the manager's list of this node's actions
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorForPosition = false;

    bool m_visible = true;
    unsigned char m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color = colors::white;
    bool m_flipX = false, m_flipY = false;

    Action* findActionByTag(int tag) const;  // the manager's look-up
    friend class ActionManager;
};

}  // namespace engine
