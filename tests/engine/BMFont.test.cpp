/*
 * Checks that a text font descriptor is parsed into a line height, glyphs keyed by character and
 * the path of its page picture, and that text without a usable line height is rejected.
 */
#include "engine/nodes/BMFont.h"

#include <gtest/gtest.h>

namespace {

using engine::BMFont;
using engine::Rect;

TEST(BMFont, ReadsLineHeightPageAndGlyphs) {
    BMFont font;
    // The text mixes both kinds of line ending, puts spaces inside quoted values, leaves page out
    // of one char line and adds a kerning line; none of this may upset the parse.
    ASSERT_TRUE(BMFont::parse("info face=\"Game Font\" size=32\n"
                              "common lineHeight=36 base=30\r\n"
                              "page id=0 file=\"game font.png\"\n"
                              "char id=65 x=10 y=20 width=18 height=30 xoffset=1 yoffset=-2 xadvance=19 page=0\n"
                              "char id=20851 x=30 y=0 width=32 height=32 xoffset=0 yoffset=0 xadvance=33\n"
                              "kerning first=65 second=65 amount=-1\n",
                              "UI/game.fnt", font));
    EXPECT_EQ(font.lineHeight, 36);
    // The page name is taken relative to the descriptor's folder: "UI/game.fnt" and "game
    // font.png" give "UI/game font.png".
    EXPECT_EQ(font.picturePath, "UI/game font.png");
    ASSERT_EQ(font.glyphs.size(), 2u);
    // Glyph keys are code points, so id 65 is found as U'A' and id 20851 as U'关'.
    const engine::BMFontGlyph& a = font.glyphs.at(U'A');
    EXPECT_EQ(a.rect, Rect(10, 20, 18, 30));
    EXPECT_EQ(a.offset, engine::Vec2(1, -2));
    EXPECT_EQ(a.advance, 19);
    EXPECT_EQ(font.glyphs.at(U'关').advance, 33);
}

TEST(BMFont, TextWithoutALineHeightIsNotAFont) {
    BMFont font;
    // A missing line height and a height of 0 are refused alike, and so is the start of a PNG
    // file.
    for (const char* text : {"", "char id=65 xadvance=10\n", "common lineHeight=0\n", "\x89PNG\r\n\x1a\n"})
        EXPECT_FALSE(BMFont::parse(text, "a.fnt", font)) << text;
}

TEST(BMFont, APageBesideATopLevelDescriptorHasNoDirectory) {
    BMFont font;
    ASSERT_TRUE(BMFont::parse("common lineHeight=10\npage id=0 file=\"f.png\"\n", "f.fnt", font));
    EXPECT_EQ(font.picturePath, "f.png");
}

}  // namespace
