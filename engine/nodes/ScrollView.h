#pragma once
// A scroll view: a window (the view rectangle) onto a larger container node that the finger drags.
//
// Ownership: the container is a child of the scroll view (owned through the tree).
// Geometry: the view rectangle is (0, 0, view size) in the scroll view's space, its origin at the
// scroll view's position (a layer: the anchor does not move it). The content offset is the
// container's position (the container's anchor is (0, 0)); it rests within [minContainerOffset,
// maxContainerOffset]: the container's far edges no further in than the view's, and a container
// smaller than the view at the view's top left. getContentSize() is the container's size, which
// setContentSize sets; the bounds always follow the container's current size and scale.
// Touches (a targeted delegate at the touch priority, default 0, not swallowing, registered while
// the scroll view runs and its touches are enabled):
// - began: claimed when the scroll view and its ancestors are visible, the touch lies in the view
//   rectangle (world space) and no other touch is being tracked; scrolling in progress stops;
//   isDragging() becomes true.
// - moved: once the finger has gone kDragThreshold points from where it began, isTouchMoved()
//   becomes true and the container follows the finger along the allowed direction. Without bounce
//   every offset is clamped to the bounds; with bounce the drag may carry it past them.
// - ended: after a drag the content glides on with the last frame's movement, slowing by
//   kDeceleration each frame, until it is slow (kStopSpeed), meets a bound (no bounce) or is half
//   a view beyond one (bounce); then, when out of bounds, it eases back in kBounceDuration.
// - cancelled: no glide; out of bounds, it eases back.
// Leaving the stage forgets the touch and stops the glide.

#include "engine/core/Scene.h"

namespace engine {

enum class ScrollViewDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    static constexpr float kDragThreshold = 8;     // points
    static constexpr float kDeceleration = 0.95f;  // per frame
    static constexpr float kStopSpeed = 1;         // points per frame
    static constexpr float kBounceDuration = 0.15f;
    static constexpr int kScrollActionTag = 905001;  // tag of the container's animated-offset action

    // With no container, an empty node of the view's size.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    using Layer::init;  // the plain init() stays callable beside this one
    bool init(Size viewSize, Node* container);

    Node* getContainer() const { return m_container; }
    void setViewSize(Size size) { m_viewSize = size; }
    Size getViewSize() const { return m_viewSize; }
    void setContentSize(Size size) override;
    void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    // Whether the renderer clips the container to the view rectangle (default on).
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }

    Vec2 getContentOffset() const { return m_container->getPosition(); }
    // Animated: as setContentOffsetInDuration(offset, kBounceDuration).
    void setContentOffset(Vec2 offset, bool animated = false);
    // Eases the offset there; a duration of 0 or less sets it at once.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // The view rectangle in world space.
    Rect getViewRect() const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    Vec2 clampOffset(Vec2 offset) const;
    Vec2 alongDirection(Vec2 delta) const;
    bool isShown() const;
    void stopScrolling();
    void forgetTouch();
    void glide();
    void relocateContainer();

    Node* m_container = nullptr;  // child
    Size m_viewSize;
    ScrollViewDirection m_direction = ScrollViewDirection::Both;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;

    int m_touchId = -1;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_lastPoint;       // scroll-view space
    Vec2 m_scrollDistance;  // the last frame's movement
};

}  // namespace engine
