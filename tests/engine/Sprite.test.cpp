/*
 * Checks how a sprite's picture, texture rectangle, anchor and scale decide its content size and
 * bounding box, and what it shows for a missing picture, no picture or a render texture's canvas.
 * The create calls give plain pointers that the tests never release, so such a pointer must not be
 * used past a frame unless something holds a reference. The one test that runs a frame keeps its
 * sprite in a RefPtr for that reason.
 */
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/TextureCache.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

class SpriteTest : public kpxtest::NodesTest {};

TEST_F(SpriteTest, TakesThePictureSizeAndIsCentredOnItsPosition) {
    Sprite* sprite = Sprite::create("nodes/box_40x30.png");
    sprite->setPosition(100, 200);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The anchor lies in the middle, so the corner is (100 - 20, 200 - 15) = (80, 185).
    EXPECT_EQ(sprite->boundingBox(), Rect(80, 185, 40, 30));
    sprite->setScaleX(2);
    // The width doubles to 80 about the same anchor: the left edge moves to 100 - 40 = 60 and y
    // stays put.
    EXPECT_EQ(sprite->boundingBox(), Rect(60, 185, 80, 30));
    EXPECT_EQ(sprite->getPicturePath(), "nodes/box_40x30.png");
}

TEST_F(SpriteTest, ATextureRectangleGivesTheContentSize) {
    Sprite* sprite = Sprite::create("nodes/digits_420x120.png", Rect(42, 60, 42, 60));
    EXPECT_EQ(sprite->getContentSize(), Size(42, 60));
    sprite->setTextureRect(Rect(0, 0, 84, 60));
    EXPECT_EQ(sprite->getContentSize(), Size(84, 60));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 84, 60));
}

TEST_F(SpriteTest, AMissingPictureGivesAPlaceholderSprite) {
    Sprite* sprite = Sprite::create("nodes/no_such_sprite.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::TextureCache::kPlaceholderSize);
    EXPECT_TRUE(sprite->getTexture()->isMissing());
}

TEST_F(SpriteTest, AnEmptySpriteShowsNothingAndTakesTheSizeItIsGiven) {
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getPicturePath(), "");
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    sprite->setContentSize({720, 1280});
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->boundingBox(), Rect(0, 0, 720, 1280));
}

TEST_F(SpriteTest, BlendsPremultipliedOverUnlessToldToCutOut) {
    Sprite* sprite = Sprite::create("nodes/box_40x30.png");
    EXPECT_EQ(sprite->getBlendFunc(), engine::blend::normal);
    sprite->setBlendFunc({engine::BlendFactor::Zero, engine::BlendFactor::OneMinusSrcAlpha});
    EXPECT_EQ(sprite->getBlendFunc(), engine::blend::cutOut);
}

TEST_F(SpriteTest, ASpriteOfACanvasKeepsItAfterTheRenderTextureIsGone) {
    engine::RefPtr<Sprite> sprite;
    {
        engine::RenderTexture* target = engine::RenderTexture::create(720, 1280);
        target->beginWithClear(0, 0, 0, 1);
        target->end();
        sprite = Sprite::createWithTexture(target->getTexture());
    }
    // From here on `target` must not be used; the sprite's own hold on the texture is what keeps
    // the canvas alive.
    frames(1);  // the render texture is released
    EXPECT_TRUE(sprite->getTexture()->isCanvas());
    EXPECT_EQ(sprite->getContentSize(), Size(720, 1280));
    EXPECT_EQ(sprite->getTexture()->getCanvas().clearColor, (engine::Color4B{0, 0, 0, 255}));
}

}  // namespace
