/*
 * Checks how a clipping node keeps its settings and looks after its stencil, which is owned but is
 * no child. Weak references show when a stencil dies, while strong ones keep it alive for
 * inspection after the node lets go. Frames advance actions and let autoreleased objects drop
 * their creation reference, so lifetime checks depend on where they run.
 */
#include "engine/nodes/ClippingNode.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/core/Actions.h"
#include "engine/nodes/Sprite.h"

namespace {

using engine::ClippingNode;
using engine::Node;
using engine::RefPtr;
using engine::WeakRef;

class ClippingNodeTest : public kpxtest::NodesTest {};

TEST_F(ClippingNodeTest, ClipsToAWholeStencilUntilToldOtherwise) {
    ClippingNode* clip = ClippingNode::create();
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 1);
    EXPECT_FALSE(clip->isInverted());
    clip->setInverted(true);
    EXPECT_TRUE(clip->isInverted());
    // Values outside 0 to 1 are clamped: -0.5 becomes 0 and 2 becomes 1.
    for (auto [given, kept] : {std::pair{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}}) {
        clip->setAlphaThreshold(given);
        EXPECT_EQ(clip->getAlphaThreshold(), kept) << given;
    }
}

TEST_F(ClippingNodeTest, OwnsItsStencilWithoutMakingItAChild) {
    ClippingNode* clip = ClippingNode::create(engine::Sprite::create("nodes/box_40x30.png"));
    WeakRef<Node> stencil(clip->getStencil());
    scene->addChild(clip);
    // After this frame the clipping node is the stencil's only owner, so setStencil(nullptr) must
    // destroy it at once.
    frames(1);
    ASSERT_FALSE(stencil.expired());
    EXPECT_EQ(stencil->getParent(), nullptr);
    EXPECT_EQ(clip->getChildrenCount(), 0u);
    clip->setStencil(nullptr);
    EXPECT_TRUE(stencil.expired());

    clip->setStencil(Node::create());
    WeakRef<Node> second(clip->getStencil());
    clip->removeFromParent();
    frames(1);
    EXPECT_TRUE(second.expired());
}

TEST_F(ClippingNodeTest, TheStencilRunsOnStageWithTheClippingNode) {
    RefPtr<Node> stencil(Node::create());
    stencil->runAction(engine::MoveBy::create(1, {60, 0}));
    RefPtr<ClippingNode> clip(ClippingNode::create(stencil.get()));
    frames(10);
    EXPECT_EQ(stencil->getPositionX(), 0);  // not on stage yet
    scene->addChild(clip.get());
    // Thirty frames are half a second, so a move of 60 per second reaches about 30; the tolerance
    // allows a frame or two.
    frames(30);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_NEAR(stencil->getPositionX(), 30, 2.5);

    RefPtr<Node> next(Node::create());
    clip->setStencil(next.get());
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(next->isRunning());

    next->runAction(engine::MoveBy::create(1, {60, 0}));
    clip->removeFromParent();  // with clean-up
    EXPECT_FALSE(next->isRunning());
    EXPECT_EQ(next->numberOfRunningActions(), 0u);
}

}  // namespace
