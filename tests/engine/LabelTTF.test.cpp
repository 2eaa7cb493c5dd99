/*
 * Checks the size a label works out from its text and font size by simple rules, and how that
 * estimate gives way to fixed dimensions or follows later changes.
 */
#include "engine/nodes/LabelTTF.h"

#include <gtest/gtest.h>

#include "NodesFixture.h"

namespace {

using engine::LabelTTF;
using engine::Size;

class LabelTTFTest : public kpxtest::NodesTest {};

TEST_F(LabelTTFTest, EstimatesItsSizeFromTheFontSizeAndTheText) {
    struct Case {
        const char* text;
        float fontSize;
        Size size;
    };
    // An ASCII character counts half the font size and a Chinese one the full size, so "A关" at 20
    // is 10 + 20 = 30. A line is 1.25 times the font size: 30 gives 37.5, rounded to 38. Rounding
    // comes after the lines are added up, as two lines at size 10 make 25 and not 26.
    for (const Case& c : {Case{"Level", 20, Size(50, 25)}, Case{"关卡", 30, Size(60, 38)},
                          Case{"A关", 20, Size(30, 25)}, Case{"ab\ncd", 10, Size(10, 25)}, Case{"", 20, Size(0, 25)}}) {
        EXPECT_EQ(LabelTTF::create(c.text, "UI/kpxfont/plantc.ttf", c.fontSize)->getContentSize(), c.size) << c.text;
    }
}

TEST_F(LabelTTFTest, GivenDimensionsReplaceTheEstimatePerAxis) {
    LabelTTF* box = LabelTTF::create("a long page of text", "f.ttf", 20, Size(350, 190), engine::TextAlignment::Center,
                                     engine::VerticalTextAlignment::Center);
    EXPECT_EQ(box->getContentSize(), Size(350, 190));
    EXPECT_EQ(box->getVerticalAlignment(), engine::VerticalTextAlignment::Center);
    // A zero leaves that axis to the estimate: the width stays at 300 and the height returns to
    // one line, 20 x 1.25 = 25.
    box->setDimensions(Size(300, 0));
    EXPECT_EQ(box->getContentSize(), Size(300, 25));
}

TEST_F(LabelTTFTest, FollowsItsStringAndFontSize) {
    LabelTTF* label = LabelTTF::create("12", "f.ttf", 20);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    label->setString("1234");
    EXPECT_EQ(label->getString(), "1234");
    EXPECT_EQ(label->getContentSize(), Size(40, 25));
    label->setFontSize(40);
    EXPECT_EQ(label->getContentSize(), Size(80, 50));
}

}  // namespace
