/*
 * Moves a container node with the finger, lets it glide on after release and eases it back into
 * bounds. Each drag step is kept in m_scrollDistance, which glide(), scheduled on release, applies
 * and shrinks frame by frame. Offset changes stop the tagged container action first, so an old
 * animation cannot pull against a new position. The bounds are computed afresh at each use.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"

namespace engine {
namespace {

const char* const kGlideKey = "ScrollView.glide";

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container) {
    Layer::init();
    m_viewSize = viewSize;
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    m_container = container;
    // The bounds assume that the container's position is its bottom left corner, which needs both
    // this and the zero anchor.
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint({0, 0});
    addChild(m_container);
    // The qualified call skips the override, which would write the size back to the container.
    Node::setContentSize(m_container->getContentSize());
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    if (m_container) m_container->setContentSize(size);
}

// ---- offset ----

Vec2 ScrollView::minContainerOffset() const {
    // With a 100 x 80 view, a 300 x 200 container gives (-200, -120) here and (0, 0) as the
    // maximum. A 60 x 50 container gives (0, 30) for both, which pins it to the top left.
    Size content = m_container->getContentSize();
    float spareX = m_viewSize.width - content.width * m_container->getScaleX();
    float spareY = m_viewSize.height - content.height * m_container->getScaleY();
    return {std::min(spareX, 0.0f), spareY};
}

Vec2 ScrollView::maxContainerOffset() const {
    Size content = m_container->getContentSize();
    float spareY = m_viewSize.height - content.height * m_container->getScaleY();
    return {0, std::max(spareY, 0.0f)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    // std::clamp needs low <= high; the min and max with 0 in the two bounds guarantee it on both
    // axes.
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    m_container->stopActionByTag(kScrollActionTag);
    m_container->setPosition(m_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    if (duration <= 0) {
        // Passing false matters: an animated call would come straight back here.
        setContentOffset(offset, false);
        return;
    }
    m_container->stopActionByTag(kScrollActionTag);
    Action* ease = EaseSineOut::create(MoveTo::create(duration, m_bounceable ? offset : clampOffset(offset)));
    ease->setTag(kScrollActionTag);
    m_container->runAction(ease);
}

void ScrollView::relocateContainer() {
    Vec2 inside = clampOffset(getContentOffset());
    // Content already within bounds starts no action.
    if (inside != getContentOffset()) setContentOffset(inside, true);
}

// ---- touches ----

Rect ScrollView::getViewRect() const {
    AffineTransform t = nodeToWorldTransform();
    Vec2 corners[] = {t.apply({0, 0}), t.apply({m_viewSize.width, 0}), t.apply({0, m_viewSize.height}),
                      t.apply({m_viewSize.width, m_viewSize.height})};
    // All four corners are compared because rotation or a negative scale can make any of them the
    // outermost.
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool ScrollView::isShown() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

Vec2 ScrollView::alongDirection(Vec2 delta) const {
    switch (m_direction) {
    case ScrollViewDirection::Horizontal: return {delta.x, 0};
    case ScrollViewDirection::Vertical: return {0, delta.y};
    case ScrollViewDirection::Both: break;
    }
    return delta;
}

void ScrollView::stopScrolling() {
    unschedule(kGlideKey);
    m_container->stopActionByTag(kScrollActionTag);
}

// An id of -1 means no touch is tracked. m_scrollDistance is left alone because the glide after
// release still needs it.
void ScrollView::forgetTouch() {
    m_touchId = -1;
    m_dragging = false;
    m_touchMoved = false;
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    if (m_touchId >= 0 || !isShown() || !getViewRect().containsPoint(touch->getLocation())) return false;
    // This may leave the content out of bounds in mid-bounce; a release without a drag then eases
    // it back.
    stopScrolling();
    m_touchId = touch->getID();
    m_dragging = true;
    m_touchMoved = false;
    // Points are kept in the scroll view's space, the space of the container's position, so steps
    // stay right when the view is scaled.
    m_lastPoint = convertToNodeSpace(touch->getLocation());
    m_scrollDistance = Vec2();
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (touch->getID() != m_touchId) return;
    Vec2 point = convertToNodeSpace(touch->getLocation());
    // m_lastPoint is not updated below the threshold, so the first real step covers the whole way
    // from the start: a finger first seen 9 points away moves the content by 9.
    if (!m_touchMoved && point.distance(convertToNodeSpace(touch->getStartLocation())) < kDragThreshold) return;
    m_touchMoved = true;
    m_scrollDistance = alongDirection(point - m_lastPoint);
    m_lastPoint = point;
    setContentOffset(getContentOffset() + m_scrollDistance);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    if (touch->getID() != m_touchId) return;
    // Read before forgetTouch() resets it.
    bool dragged = m_touchMoved;
    forgetTouch();
    if (dragged) {
        schedule(kGlideKey, [this](float) { glide(); });
    } else {
        relocateContainer();
    }
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    if (touch->getID() != m_touchId) return;
    forgetTouch();
    relocateContainer();
}

// A step of 10 moves the content by 10 and leaves 9.5 for the next frame. Without bounce, clamping
// makes the reached offset differ from the wanted one, so meeting a bound on one axis ends the
// glide on both. With bounce, a 100 wide view whose lowest x is -200 stops the glide below -250.
void ScrollView::glide() {
    Vec2 wanted = getContentOffset() + m_scrollDistance;
    m_scrollDistance = m_scrollDistance * kDeceleration;
    setContentOffset(wanted);
    Vec2 reached = getContentOffset();
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    bool slow = std::fabs(m_scrollDistance.x) <= kStopSpeed && std::fabs(m_scrollDistance.y) <= kStopSpeed;
    bool blocked = reached != wanted;
    bool farOut = reached.x < low.x - m_viewSize.width / 2 || reached.x > high.x + m_viewSize.width / 2 ||
                  reached.y < low.y - m_viewSize.height / 2 || reached.y > high.y + m_viewSize.height / 2;
    if (!slow && !blocked && !farOut) return;
    // The glide must end first, since its next setContentOffset() would stop the easing action
    // started below.
    unschedule(kGlideKey);
    relocateContainer();
}

void ScrollView::onExit() {
    // A touch id left behind would make ccTouchBegan() refuse every later touch.
    forgetTouch();
    unschedule(kGlideKey);
    Layer::onExit();
}

}  // namespace engine
