/*
 * Builds small node trees, passes them to the shared UI helper and reads the results back from the
 * nodes: positions, scales, children, draw order and touch priority. Plain nodes of a chosen size
 * often take the place of pictures, so the expected coordinates can be worked out by hand. The
 * menu test goes further and sends a tap through the host, and the stroke test inspects the
 * drawings recorded by the canvas.
 */
#include "kpx_UIUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class UIUtil : public kpxtest::EngineTest {
protected:
    kpx_UIUtil* ui() { return kpx_UIUtil::sharedUIUtil(); }

    static Node* box(float width, float height) {
        Node* node = Node::create();
        node->setContentSize({width, height});
        return node;
    }
};

// The helpers' positions put the child's corner exactly on the parent's, whatever its anchor
// and scale.
TEST_F(UIUtil, PositionHelpersPutTheChildsCornerOnTheParentsCorner) {
    Node* parent = box(100, 50);
    // Scaled by 2, the child covers 40 by 20. For the left top corner, anchor (0.5, 0.5) needs
    // position (20, 40), while anchor (1, 0.25) needs (40, 35), because 15 of its height lies
    // above the anchor. A helper that left out the scale or the anchor would fail here.
    for (Vec2 anchor : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 0.25f)}) {
        Node* child = box(20, 10);
        child->setScale(2);
        child->setAnchorPoint(anchor);
        parent->addChild(child);
        SCOPED_TRACE(::testing::Message() << "anchor " << anchor.x << "," << anchor.y);

        child->setPosition(ui()->getLeftTopPosInParent(child, parent));
        EXPECT_FLOAT_EQ(child->boundingBox().minX(), 0);
        EXPECT_FLOAT_EQ(child->boundingBox().maxY(), 50);
        child->setPosition(ui()->getRightBottomPosInParent(child, parent));
        EXPECT_FLOAT_EQ(child->boundingBox().maxX(), 100);
        EXPECT_FLOAT_EQ(child->boundingBox().minY(), 0);
        child->setPosition(ui()->getLeftBottomPosInParent(child, parent));
        EXPECT_FLOAT_EQ(child->boundingBox().minX(), 0);
        EXPECT_FLOAT_EQ(child->boundingBox().minY(), 0);
        child->setPosition(ui()->getCenterPosInParent(child, parent));
        EXPECT_FLOAT_EQ(child->boundingBox().midX(), 50);
        EXPECT_FLOAT_EQ(child->boundingBox().midY(), 25);
    }
}

// A failed assertion is logged and the helper still returns, with Vec2() from the position helpers
// and null from the ones that build nodes. Both the log line and the result are checked.
TEST_F(UIUtil, AMissingNodeIsAssertedAndNothingIsBuilt) {
    Node* node = box(10, 10);
    struct Case {
        const char* message;
        std::function<bool()> call;  // true when the helper gave its empty result
    };
    const std::vector<Case> cases = {
        {"child != NULL", [&] { return ui()->getLeftTopPosInParent(nullptr, node) == Vec2(); }},
        {"parent != NULL", [&] { return ui()->getRightBottomPosInParent(node, nullptr) == Vec2(); }},
        {"parent != NULL", [&] { return ui()->getLeftBottomPosInParent(node, nullptr) == Vec2(); }},
        {"child != NULL", [&] { return ui()->getCenterPosInParent(nullptr, node) == Vec2(); }},
        {"parent == NULL!", [&] { return ui()->addLabelToNode("hi", 20, {}, nullptr) == nullptr; }},
        {"parent == NULL!", [&] { return ui()->addSpriteToNode("a.png", {}, nullptr, 3) == nullptr; }},
        {"parent == NULL!", [&] { return ui()->addMenuToNode("a.png", {}, nullptr, {}, 1, 1.0f) == nullptr; }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier case from satisfying
        // this one.
        engine::LogCapture log;
        EXPECT_TRUE(c.call()) << c.message;
        EXPECT_TRUE(log.contains(std::string("Assert failed: ") + c.message)) << ::testing::PrintToString(log.lines());
    }
}

TEST_F(UIUtil, APressedItemShowsItsSelectedImageSmallerAndDimmed) {
    struct Case {
        const char* name;
        std::function<engine::MenuItemSprite*(Node*, Node*)> make;
        float scale;
    };
    // Both forms take the normal and the selected node and differ in the scale of the pressed
    // image, so the expected scale is part of the case.
    const std::vector<Case> cases = {
        {"images", [&](Node* n, Node* s) { return ui()->createMenuItemSprite(n, s, {}); }, 0.92f},
        {"sprites", [&](Node* n, Node* s) { return ui()->createMenuItemSpriteBySprite(n, s, {}); }, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* selected = box(100, 60);
        engine::MenuItemSprite* item = c.make(box(100, 60), selected);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getSelectedImage(), selected);
        EXPECT_FLOAT_EQ(selected->getScale(), c.scale);
        EXPECT_EQ(selected->getOpacity(), 200);
        // 5 % of 100 by 60 is (5, 3), taken from the unscaled size.
        EXPECT_EQ(selected->getPosition(), Vec2(5, 3)) << "moved by 5 % of its size";
        EXPECT_EQ(item->getContentSize(), engine::Size(100, 60));
    }
    // Scaled 0.9 and moved by 5 %, the picture of the frame-name form stays centred.
    engine::MenuItemSprite* framed = ui()->createMenuItemSprite("UI/none.png", {});
    Node* image = framed->getSelectedImage();
    // Scale 0.9 leaves a tenth of the size free, and the 5 % shift puts half of that on either
    // side. Comparing with the item's own size means the test needs no fixed picture size.
    EXPECT_FLOAT_EQ(image->boundingBox().midX(), framed->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(image->boundingBox().midY(), framed->getContentSize().height / 2);
}

// Stars earned, stars not earned and the number label on one face of a level button.
struct Face {
    int earned = 0;
    int notEarned = 0;
    // Holds the scale of the last star visited, so it speaks for all three only while they share
    // one scale.
    float starScale = 0;
    std::string number;
    Vec2 numberPosition;
};

// Looks at direct children only. A face without a number label keeps the empty string, which then
// fails the comparison with the expected number.
Face faceOf(Node* image) {
    Face face;
    for (Node* child : image->getChildren()) {
        if (auto* star = dynamic_cast<engine::Sprite*>(child)) {
            face.starScale = star->getScale();
            // Earned and unearned stars differ only in their picture, so the path tells them
            // apart. A sprite with another picture is counted as neither but still sets starScale.
            if (star->getPicturePath() == "kpx_LevelPhoto/level_star1.png") ++face.earned;
            if (star->getPicturePath() == "kpx_LevelPhoto/level_star2.png") ++face.notEarned;
        } else if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) {
            face.number = label->getString();
            face.numberPosition = label->getPosition();
        }
    }
    return face;
}

TEST_F(UIUtil, ALevelButtonShowsItsStarsAndNumberOnBothFaces) {
    // The row has three places, so the two counts add up to 3: one star earned leaves two of the
    // other picture.
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        engine::MenuItemSprite* item = ui()->createMenuItemSprite(box(100, 80), box(100, 80), {}, stars, 12);
        ASSERT_NE(item, nullptr);
        const Face normal = faceOf(item->getNormalImage());
        const Face selected = faceOf(item->getSelectedImage());
        EXPECT_EQ(normal.earned, stars);
        EXPECT_EQ(normal.notEarned, 3 - stars);
        EXPECT_EQ(selected.earned, stars);
        EXPECT_FLOAT_EQ(normal.starScale, 0.8f);
        EXPECT_FLOAT_EQ(selected.starScale, 0.9f);
        EXPECT_EQ(normal.number, "12");
        EXPECT_EQ(selected.number, "12");
        // On a face of 100 by 80 the number is centred across but stands 4 below the middle, at 36
        // instead of 40.
        EXPECT_EQ(normal.numberPosition, Vec2(50, 36));
    }
    // This form puts the number in the exact middle, (45, 45) on a face of 90 by 90.
    engine::MenuItemSprite* map = ui()->createMenuItemSprite1(box(90, 90), box(90, 90), {}, 7);
    EXPECT_EQ(faceOf(map->getNormalImage()).number, "7");
    EXPECT_EQ(faceOf(map->getSelectedImage()).numberPosition, Vec2(45, 45));
}

TEST_F(UIUtil, AddMenuToNodeGivesAOneItemMenuThatRunsTheCallback) {
    Node* parent = box(200, 200);
    // The parent has to hang in the scene for the tap further down to reach the menu.
    scene->addChild(parent);
    int presses = 0;
    // The order 4 goes to the menu, while the scale 1.5 goes to the item inside it. The position
    // is used as given, even though 300 lies above the parent's height of 200.
    engine::Menu* menu = ui()->addMenuToNode("UI/none.png", {120, 300}, parent, [&](engine::Ref*) { ++presses; }, 4, 1.5f);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), parent);
    EXPECT_EQ(menu->getZOrder(), 4);
    EXPECT_EQ(menu->getPosition(), Vec2(120, 300));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getScale(), 1.5f);
    frames(1);
    // The item's anchor point in world coordinates is the tap's target, so the tap follows the
    // item wherever parent and menu are placed.
    host->tap(item->convertToWorldSpaceAR({0, 0}));
    frames(1);
    EXPECT_EQ(presses, 1);
}

TEST_F(UIUtil, EveryLayerBelowANodeGetsTheUIPriority) {
    Node* root = Node::create();
    engine::Layer* direct = engine::Layer::create();
    Node* plain = Node::create();
    engine::Menu* nested = engine::Menu::create();
    root->addChild(direct);
    root->addChild(plain);
    // The menu hangs below a node that is no layer itself, so the helper has to walk down through
    // plain nodes too, not just over the root's children.
    plain->addChild(nested);
    ui()->setUILayerPriority(root);
    EXPECT_EQ(direct->getTouchPriority(), -1300);
    EXPECT_EQ(nested->getTouchPriority(), -1300);
}

TEST_F(UIUtil, AStrokeDrawsTheLabelTwelveTimesAroundItsCentre) {
    engine::LabelTTF* label = engine::LabelTTF::create("Score", "UI/cuheijian.ttf", 20);
    // Position and colour are set to recognisable values, so the checks at the end can tell
    // whether the helper restored them after drawing.
    label->setPosition(300, 400);
    label->setColor({10, 20, 30});
    const engine::Size size = label->getContentSize();
    engine::RenderTexture* stroke = ui()->createStroke(label, 3, {255, 0, 0});
    ASSERT_NE(stroke, nullptr);
    // The stroke needs 3 on both sides, hence 6 more in width and height, rounded up to whole
    // pixels.
    EXPECT_EQ(stroke->getContentSize(), engine::Size(std::ceil(size.width + 6), std::ceil(size.height + 6)));
    const std::vector<engine::CanvasDrawing>& drawings = stroke->getCanvas().drawings;
    ASSERT_EQ(drawings.size(), 12u);
    const Vec2 canvasCentre(std::ceil(size.width + 6) / 2, std::ceil(size.height + 6) / 2);
    for (const engine::CanvasDrawing& d : drawings) {
        // The transform carries the label's own centre onto the canvas. Rounding the size up moves
        // the canvas centre by less than half a pixel, which the tolerance of 0.5 allows for.
        const Vec2 centre = d.transform.apply({size.width / 2, size.height / 2});
        EXPECT_NEAR(centre.distance(canvasCentre), 3, 0.5) << "offset from the centre";
        EXPECT_EQ(d.color, (engine::Color3B{255, 0, 0}));
    }
    EXPECT_EQ(label->getPosition(), Vec2(300, 400)) << "the label is given back as it was";
    EXPECT_EQ(label->getColor(), (engine::Color3B{10, 20, 30}));
}

TEST_F(UIUtil, NumbersConvertToTextAndBack) {
    EXPECT_EQ(ui()->convertstring(-42), "-42");
    EXPECT_EQ(ui()->convertint("128"), 128);
    // Reading stops at the first character that is no digit, and text without leading digits gives
    // 0.
    EXPECT_EQ(ui()->convertint("12abc"), 12);
    EXPECT_EQ(ui()->convertint("abc"), 0);
}

}  // namespace
