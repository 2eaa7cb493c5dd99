/*
 * Checks the sizes and the stretch rectangle a nine-slice sprite reports, without drawing it: the
 * picture gives the starting size, and the centre comes from the cap insets or, failing those,
 * from thirds of the picture.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/nodes/TextureCache.h"

namespace {

using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;

class Scale9SpriteTest : public kpxtest::NodesTest {};

TEST_F(Scale9SpriteTest, StartsAtThePictureSizeAndStretchesToThePreferredSize) {
    Scale9Sprite* panel = Scale9Sprite::create("nodes/panel_90x60.png");
    EXPECT_EQ(panel->getPreferredSize(), Size(90, 60));
    panel->setPreferredSize({360, 200});
    panel->setPosition(360, 640);
    EXPECT_EQ(panel->getContentSize(), Size(360, 200));
    EXPECT_EQ(panel->getOriginalSize(), Size(90, 60));
    // The box hangs from the anchor: 360 - 360 / 2 = 180 and 640 - 200 / 2 = 540. With the anchor
    // at 0.3 of the height, the bottom rises to 640 - 60 = 580.
    EXPECT_EQ(panel->boundingBox(), Rect(180, 540, 360, 200));
    panel->setAnchorPoint({0.5f, 0.3f});
    EXPECT_EQ(panel->boundingBox(), Rect(180, 580, 360, 200));
}

TEST_F(Scale9SpriteTest, WithoutCapInsetsTheCentreIsTheMiddleThird) {
    Scale9Sprite* panel = Scale9Sprite::create("nodes/panel_90x60.png");
    EXPECT_EQ(panel->getCapInsets(), Rect());
    // An empty rectangle means no insets, so the centre is 90 / 3 by 60 / 3, starting at (30, 20).
    EXPECT_EQ(panel->getCenterRect(), Rect(30, 20, 30, 20));
    panel->setCapInsets(Rect(10, 12, 70, 36));
    EXPECT_EQ(panel->getCenterRect(), Rect(10, 12, 70, 36));
}

TEST_F(Scale9SpriteTest, AMissingPictureStretchesThePlaceholder) {
    Scale9Sprite* panel = Scale9Sprite::create("nodes/no_such_panel.png", Rect(4, 4, 8, 8));
    EXPECT_TRUE(panel->getTexture()->isMissing());
    EXPECT_EQ(panel->getContentSize(), engine::TextureCache::kPlaceholderSize);
    EXPECT_EQ(panel->getCenterRect(), Rect(4, 4, 8, 8));
}

}  // namespace
