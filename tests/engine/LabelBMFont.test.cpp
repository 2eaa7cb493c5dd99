/*
 * Checks labels laid out from a bitmap font description, where each glyph brings its own advance.
 * The first tests follow the size from the advances to the placed box, then a given width
 * overrides the measured one. The last one covers a font that cannot be loaded, where a fixed box
 * per character stands in.
 */
#include "engine/nodes/LabelBMFont.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/core/Log.h"

namespace {

using engine::LabelBMFont;
using engine::Rect;
using engine::Size;

// digits.fnt: line height 60; '0' advances 40, '1' 30, ' ' 20; nothing else.
const char* const kFont = "nodes/digits.fnt";

class LabelBMFontTest : public kpxtest::NodesTest {};

TEST_F(LabelBMFontTest, IsAsWideAsItsGlyphAdvancesAndAsHighAsItsLines) {
    struct Case {
        const char* text;
        Size size;
    };
    LabelBMFont* label = LabelBMFont::create("", kFont);
    // "010" is 40 + 30 + 40 = 110 wide. With two lines the wider one counts: "11" gives 60 against
    // 40 for "0", and the height doubles to 120. The font has no 'x', so it adds nothing to 40 +
    // 30, and an empty text is still one line high.
    for (const Case& c : {Case{"010", Size(110, 60)}, Case{"0 1", Size(90, 60)}, Case{"0\n11", Size(60, 120)},
                          Case{"0x1", Size(70, 60)}, Case{"", Size(0, 60)}}) {
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
    EXPECT_EQ(label->getFont()->picturePath, "nodes/digits_420x120.png");
}

TEST_F(LabelBMFontTest, IsCentredOnItsPosition) {
    LabelBMFont* label = LabelBMFont::create("00", kFont);
    label->setPosition(200, 300);
    EXPECT_EQ(label->boundingBox(), Rect(160, 270, 80, 60));
}

TEST_F(LabelBMFontTest, AGivenWidthFixesTheContentWidth) {
    LabelBMFont* label = LabelBMFont::create("0", kFont, 300, engine::TextAlignment::Center);
    EXPECT_EQ(label->getContentSize(), Size(300, 60));
    EXPECT_EQ(label->getAlignment(), engine::TextAlignment::Center);
}

TEST_F(LabelBMFontTest, AMissingFontFallsBackToAFixedGlyphBoxLoggedOnce) {
    engine::LogCapture capture;
    LabelBMFont* label = LabelBMFont::create("abc", "nodes/no_such_font.fnt");
    // A second label with the same missing font must not add a second log line.
    LabelBMFont::create("d", "nodes/no_such_font.fnt");
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(),
              Size(3 * LabelBMFont::kFallbackGlyph.width, LabelBMFont::kFallbackGlyph.height));
    EXPECT_EQ(capture.count("nodes/no_such_font.fnt"), 1);
}

}  // namespace
