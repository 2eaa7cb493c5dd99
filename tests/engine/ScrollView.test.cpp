/*
 * Puts scroll views on a running scene, drives them with simulated touches and checks the
 * container's offset. The offset is the container's position inside the view, so it is negative
 * when the content is scrolled up or right of its lower left corner. Its lower bound is the view's
 * size less the scaled content size, for example 880 - 2000 = -1120, and the upper bound is 0 for
 * content larger than the view. Without bounce the offset is clamped to these bounds; with bounce
 * it may pass them and eases back after release.
 */
#include "engine/nodes/ScrollView.h"

#include <gtest/gtest.h>

#include <string>

#include "NodesFixture.h"

namespace {

using engine::ScrollView;
using engine::ScrollViewDirection;
using engine::Size;
using engine::Vec2;

// A 720 x 880 view at (0, 200), as the level map's: the view covers y 200..1080 in the world.
class ScrollViewTest : public kpxtest::NodesTest {
protected:
    ScrollView* makeView(Size content, ScrollViewDirection direction, bool bounce) {
        engine::Node* container = engine::Node::create();
        container->setContentSize(content);
        ScrollView* view = ScrollView::create(Size(720, 880), container);
        view->setPosition(0, 200);
        view->setDirection(direction);
        view->setBounceable(bounce);
        // This differs from the priority 0 of the probes below, so the view and a probe can take
        // part in the same touch.
        view->setTouchPriority(-350);
        scene->addChild(view);
        return view;
    }

    // Down at `from`, then `steps` moves of `step` each, one frame apart; the finger stays down.
    void press(Vec2 from, Vec2 step, int steps) {
        host->touchDown(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            host->touchMove(from + step * static_cast<float>(i));
            // A frame after each move lets the view handle the moves one by one instead of as one
            // jump.
            frames(1);
        }
    }
    void release(Vec2 at) {
        host->touchUp(at);
        frames(1);
    }
};

TEST_F(ScrollViewTest, ADragMovesTheContainerOnlyAlongItsDirection) {
    struct Case {
        std::string name;
        ScrollViewDirection direction;
        Vec2 offset;
    };
    // Five steps of (20, 30) make (100, 150). Vertical takes only the 150, -560 + 150 = -410,
    // horizontal only the 100, -640 + 100 = -540, and both take the two.
    for (const Case& c : {Case{"vertical", ScrollViewDirection::Vertical, {-640, -410}},
                          Case{"horizontal", ScrollViewDirection::Horizontal, {-540, -560}},
                          Case{"both", ScrollViewDirection::Both, {-540, -410}}}) {
        ScrollView* view = makeView(Size(2000, 2000), c.direction, false);
        view->setContentOffset({-640, -560});
        press({300, 600}, {20, 30}, 5);
        EXPECT_TRUE(view->isDragging()) << c.name;
        EXPECT_TRUE(view->isTouchMoved()) << c.name;
        EXPECT_EQ(view->getContentOffset(), c.offset) << c.name;
        EXPECT_EQ(view->getContainer()->getPosition(), c.offset) << c.name;
        release({400, 750});
        EXPECT_FALSE(view->isDragging()) << c.name;
        EXPECT_FALSE(view->isTouchMoved()) << c.name;
        // The next case uses the same points, and this view would still be there to claim them.
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AFingerThatBarelyMovesDoesNotScroll) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, true);
    view->setContentOffset({0, -500});
    press({300, 600}, {0, 2}, 3);
    // Dragging means the finger is held by the view; moved means it has also gone far enough to
    // scroll. Six units in all are not enough.
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    release({300, 606});
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetStaysWithinItsBounds) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, false);
    view->setContentOffset({0, -100});
    press({300, 400}, {0, 50}, 6);  // 300 up: 200 past the top bound
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    release({300, 700});
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setContentOffset({0, -5000});
    // Setting an offset by code is clamped as well: 880 - 2000 = -1120.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1120));
}

TEST_F(ScrollViewTest, WithBounceADragGoesPastTheBoundAndEasesBackOnRelease) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, true);
    view->setContentOffset({0, -100});
    press({300, 400}, {0, 50}, 6);
    // -100 + 300 = 200, which lies 200 past the upper bound of 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 200));
    release({300, 700});
    frames(2);
    EXPECT_GT(view->getContentOffset().y, 200);  // glides on first
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    press({300, 700}, {0, -60}, 5);  // a fling down from the top bound
    release({300, 400});
    frames(120);
    Vec2 rest = view->getContentOffset();
    EXPECT_LT(rest.y, -300);  // the glide carried it beyond the drag
    // The glide is limited by the lower bound, here -1120, even though bouncing is allowed.
    EXPECT_GE(rest.y, view->minContainerOffset().y);
    // Ten more frames prove that the glide has ended and the view has not merely been caught in
    // passing.
    frames(10);
    EXPECT_EQ(view->getContentOffset(), rest);
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideItsVisibleViewAndSharesThem) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, true);
    struct Case {
        std::string name;
        Vec2 point;
        bool visible;
        bool claimed;
    };
    // The top edge at 200 + 880 = 1080 still counts as inside.
    for (const Case& c : {Case{"inside", {360, 640}, true, true}, Case{"on the top edge", {360, 1080}, true, true},
                          Case{"below the view", {360, 150}, true, false},
                          Case{"above the view", {360, 1100}, true, false},
                          Case{"hidden", {360, 640}, false, false}}) {
        // A new probe for each case starts its count at zero. It lies below the view, so it shows
        // whether the touch was passed on.
        kpxtest::TouchProbe below(0, true);
        view->setVisible(c.visible);
        host->touchDown(c.point);
        frames(1);
        EXPECT_EQ(view->isDragging(), c.claimed) << c.name;
        EXPECT_EQ(below.began, 1) << c.name;  // never swallowed
        release(c.point);
    }
}

TEST_F(ScrollViewTest, ASecondFingerIsLeftToOthers) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, true);
    view->setContentOffset({0, -500});
    host->touchDown({300, 600}, 0);
    frames(1);
    // Made after the first finger went down, so the probe counts the second finger alone.
    kpxtest::TouchProbe below(0, false);
    host->touchDown({300, 700}, 1);
    host->touchMove({300, 900}, 1);
    frames(1);
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
}

TEST_F(ScrollViewTest, AnOffsetCanBeEasedInOverADuration) {
    ScrollView* view = makeView(Size(720, 2000), ScrollViewDirection::Vertical, false);
    // Half a second is 30 frames: ten fall in the middle, and the 40 in total lie past the end.
    view->setContentOffsetInDuration({0, -600}, 0.5f);
    frames(10);
    float midway = view->getContentOffset().y;
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -600);
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));

    view->setContentOffsetInDuration({0, -6000}, 0);  // at once, and clamped without bounce
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1120));
    view->setContentOffset({0, -200}, true);
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, BoundsFollowTheContainersSizeAndScale) {
    struct Case {
        Size content;
        float scale;
        Vec2 min, max;
    };
    // The bounds are 880 - 7260 = -6380, then 720 - 1000 = -280 and 880 - 1000 = -120 at half
    // scale. Content smaller than the view has equal bounds and cannot scroll: x stays 0, and y is
    // 880 - 400 = 480, which holds it at the top.
    for (const Case& c : {Case{Size(720, 7260), 1, {0, -6380}, {0, 0}}, Case{Size(2000, 2000), 0.5f, {-280, -120}, {0, 0}},
                          Case{Size(300, 400), 1, {0, 480}, {0, 480}}}) {
        ScrollView* view = makeView(Size(), ScrollViewDirection::Both, false);
        // The size is set through the view, which passes it on to the container; the scale is set
        // on the container itself.
        view->setContentSize(c.content);
        view->getContainer()->setScale(c.scale);
        EXPECT_EQ(view->getContentSize(), c.content);
        EXPECT_EQ(view->getContainer()->getContentSize(), c.content);
        EXPECT_EQ(view->minContainerOffset(), c.min) << c.content.height;
        EXPECT_EQ(view->maxContainerOffset(), c.max) << c.content.height;
        view->setContentOffset({-10000, -10000});
        EXPECT_EQ(view->getContentOffset(), c.min) << c.content.height;
    }
}

}  // namespace
