/*
 * Checks labels whose glyphs are equal cells cut from one strip picture. Layout depends on the
 * number of characters and the cell size given at creation, while finding a glyph depends on the
 * real size of the picture. The two are tested apart, and a missing strip shows that the first
 * still works when the second mostly fails.
 */
#include "engine/nodes/LabelAtlas.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"

namespace {

using engine::LabelAtlas;
using engine::Rect;
using engine::Size;

// 420 x 120: ten 42 x 60 glyphs per row, two rows, starting at '0' (so ':' and ';' open row two).
const char* const kStrip = "nodes/digits_420x120.png";

class LabelAtlasTest : public kpxtest::NodesTest {};

TEST_F(LabelAtlasTest, IsOneGlyphBoxPerCharacter) {
    LabelAtlas* label = LabelAtlas::create("120", kStrip, 42, 60, '0');
    EXPECT_EQ(label->getContentSize(), Size(126, 60));
    label->setString(":5");
    EXPECT_EQ(label->getString(), ":5");
    EXPECT_EQ(label->getContentSize(), Size(84, 60));
    label->setString("");
    // An empty text has no width but keeps the height of one glyph.
    EXPECT_EQ(label->getContentSize(), Size(0, 60));
}

TEST_F(LabelAtlasTest, IsPlacedByItsCornerUntilGivenAnAnchor) {
    LabelAtlas* label = LabelAtlas::create("12", kStrip, 42, 60, '0');
    label->setPosition(100, 100);
    EXPECT_EQ(label->boundingBox(), Rect(100, 100, 84, 60));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(0.5f);
    // The scaled size is 42 x 30, now centred on (100, 100): 100 - 21 = 79 and 100 - 15 = 85.
    EXPECT_EQ(label->boundingBox(), Rect(79, 85, 42, 30));
}

TEST_F(LabelAtlasTest, FindsEachGlyphInTheStripRowByRow) {
    LabelAtlas* label = LabelAtlas::create("", kStrip, 42, 60, '0');
    struct Case {
        char c;
        Rect rect;
    };
    // A cell is the character's distance from '0', counted along rows of ten. 'C' is 67 - 48 = 19,
    // the last cell, at column 9 of row two. 'D' would be cell 20 and '/' cell -1, so both get an
    // empty rectangle, as does a byte outside ASCII.
    for (const Case& c : {Case{'0', Rect(0, 0, 42, 60)}, Case{'9', Rect(378, 0, 42, 60)}, Case{':', Rect(0, 60, 42, 60)},
                          Case{';', Rect(42, 60, 42, 60)}, Case{'C', Rect(378, 60, 42, 60)}, Case{'D', Rect()},
                          Case{'/', Rect()}, Case{'\xff', Rect()}}) {
        EXPECT_EQ(label->glyphRect(c.c), c.rect) << "glyph " << c.c;
    }
}

TEST_F(LabelAtlasTest, AMissingStripKeepsTheLayout) {
    LabelAtlas* label = LabelAtlas::create("42", "nodes/no_such_strip.png", 42, 60, '0');
    EXPECT_EQ(label->getContentSize(), Size(84, 60));
    EXPECT_TRUE(label->getTexture()->isMissing());
    EXPECT_EQ(label->glyphRect('0'), Rect(0, 0, 42, 60));  // the 64 x 64 placeholder holds one glyph
    EXPECT_EQ(label->glyphRect('1'), Rect());
}

}  // namespace
