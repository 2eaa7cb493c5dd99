/*
 * Covers a node that records drawings onto a canvas and shows the result through a child sprite.
 * Drawing goes through begin, any number of visits, then end, and the canvas keeps a list of what
 * was visited, along with a clear colour. The tests inspect that list directly instead of looking
 * at pixels.
 */
#include "engine/nodes/RenderTexture.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/core/Log.h"
#include "engine/nodes/ClippingNode.h"

namespace {

using engine::Canvas;
using engine::Node;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

class RenderTextureTest : public kpxtest::NodesTest {};

TEST_F(RenderTextureTest, ShowsItsCanvasUprightThroughACentredSprite) {
    RenderTexture* target = RenderTexture::create(720, 1280);
    target->setPosition(360, 640);
    EXPECT_EQ(target->getContentSize(), engine::Size(720, 1280));
    // The box starts at (0, 0) although the position is (360, 640), half the size, so the target
    // is anchored at its centre. The sprite's equal position is measured inside the target and
    // puts it in the middle.
    EXPECT_EQ(target->boundingBox(), engine::Rect(0, 0, 720, 1280));
    Sprite* sprite = target->getSprite();
    EXPECT_EQ(sprite->getParent(), target);
    EXPECT_EQ(sprite->getTexture(), target->getTexture());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(sprite->getPosition(), Vec2(360, 640));
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_TRUE(target->getTexture()->isCanvas());
    EXPECT_EQ(target->getCanvas().clearColor, (engine::Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, RecordsEachVisitWithTheNodeAsItWasThen) {
    RenderTexture* target = RenderTexture::create(200, 100);
    Sprite* cover = Sprite::create("nodes/box_40x30.png");
    cover->setAnchorPoint({0, 0});
    target->begin();
    for (float x : {10.0f, 50.0f}) {
        cover->setPosition(x, 20);
        target->visit(cover);
    }
    cover->setOpacity(100);
    cover->setColor({255, 0, 0});
    cover->setScale(2);
    target->visit(cover);
    target->end();
    // Moving the node after the recording shows that the canvas kept the transform of each visit
    // and does not read it from the node later.
    cover->setPosition(0, 0);

    const Canvas& canvas = target->getCanvas();
    ASSERT_EQ(canvas.drawings.size(), 3u);
    EXPECT_EQ(canvas.drawings[0].node.get(), cover);
    EXPECT_EQ(canvas.drawings[0].transform.apply({0, 0}), Vec2(10, 20));
    // The far corner (40, 30) plus the position (50, 20) gives (90, 50). At scale 2 in the third
    // drawing it is (80, 60) plus the same position, giving (130, 80).
    EXPECT_EQ(canvas.drawings[1].transform.apply({40, 30}), Vec2(90, 50));
    EXPECT_EQ(canvas.drawings[1].opacity, 255);
    EXPECT_EQ(canvas.drawings[2].transform.apply({40, 30}), Vec2(130, 80));
    EXPECT_EQ(canvas.drawings[2].opacity, 100);
    EXPECT_EQ(canvas.drawings[2].color, (engine::Color3B{255, 0, 0}));
}

TEST_F(RenderTextureTest, ClearingPaintsOneColourOverEverythingBefore) {
    RenderTexture* target = RenderTexture::create(64, 64);
    target->begin();
    target->visit(Node::create());
    target->end();
    target->begin();  // without clearing, earlier drawings stay
    target->visit(Node::create());
    target->end();
    EXPECT_EQ(target->getCanvas().drawings.size(), 2u);

    // Clearing works outside begin and end, and drops the recorded drawings as well as setting the
    // colour. Here 0.8 * 255 gives 204.
    target->clear(0, 0, 0, 0.8f);
    EXPECT_TRUE(target->getCanvas().drawings.empty());
    EXPECT_EQ(target->getCanvas().clearColor, (engine::Color4B{0, 0, 0, 204}));
    target->beginWithClear(1, 0.5f, 2, -1);
    target->visit(Node::create());
    target->end();
    EXPECT_EQ(target->getCanvas().drawings.size(), 1u);
    // Channels are limited to the range 0 to 1 first, so 2 becomes 255 and -1 becomes 0. The 0.5
    // gives 127.5, which is rounded up to 128.
    EXPECT_EQ(target->getCanvas().clearColor, (engine::Color4B{255, 128, 255, 0}));
}

TEST_F(RenderTextureTest, TheCanvasKeepsItsNodesUntilCleared) {
    // The target needs an owner of its own to outlive the frame below, which drains the pool. The
    // drawn node gets none, so only the canvas can be keeping it alive.
    engine::RefPtr<RenderTexture> target(RenderTexture::create(64, 64));
    engine::WeakRef<Node> drawn;
    {
        Node* temporary = Node::create();
        temporary->addChild(Sprite::create("nodes/box_40x30.png"));
        drawn = temporary;
        target->begin();
        target->visit(temporary);
        target->end();
    }
    frames(1);
    ASSERT_FALSE(drawn.expired());
    EXPECT_EQ(drawn->getChildrenCount(), 1u);
    target->clear(0, 0, 0, 0);
    EXPECT_TRUE(drawn.expired());
}

TEST_F(RenderTextureTest, RefusesVisitsOutsideBeginAndEnd) {
    engine::LogCapture capture;
    RenderTexture* target = RenderTexture::create(64, 64);
    target->visit(Node::create());
    target->begin();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    target->visit(hidden);  // draws nothing, and is no error
    target->end();
    target->end();
    EXPECT_TRUE(target->getCanvas().drawings.empty());
    // The two assertions come from the visit before begin and from the second end.
    EXPECT_EQ(capture.count("Assert failed"), 2);
    EXPECT_FALSE(target->isDrawing());
}

TEST_F(RenderTextureTest, RefusesToDrawATreeThatShowsItsOwnCanvas) {
    engine::LogCapture capture;
    RenderTexture* target = RenderTexture::create(64, 64);
    Node* holder = Node::create();
    holder->addChild(Sprite::createWithTexture(target->getTexture()));
    engine::ClippingNode* clip = engine::ClippingNode::create(Sprite::createWithTexture(target->getTexture()));
    Node* parent = Node::create();
    parent->addChild(target);
    target->begin();
    // The four trees reach the canvas in different ways: a child sprite with its texture, a
    // clipping stencil with its texture, the target as a child, and the target itself. Each would
    // make the canvas part of its own picture.
    for (Node* node : {holder, static_cast<Node*>(clip), parent, static_cast<Node*>(target)}) target->visit(node);
    target->end();
    EXPECT_TRUE(target->getCanvas().drawings.empty());
    EXPECT_EQ(capture.count("cannot draw its own canvas"), 4);
}

}  // namespace
