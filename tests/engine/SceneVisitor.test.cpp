/*
 * Builds draw lists from small node trees and compares the commands with values worked out by hand
 * or asked of the nodes themselves. Each build refills the one list the fixture shares, so an
 * index or a reference taken from it holds only until the next build. The list is flat: canvas
 * blocks come first, then the scene from back to front, with stencil and clip commands bracketing
 * the content they cut. Checking the kinds or the count first is what gives the later reads by
 * position their meaning.
 */
#include "engine/render/SceneVisitor.h"

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "support/DrawListPrinter.h"
#include "support/RenderFixture.h"

namespace {

using namespace engine;
using Kinds = std::vector<std::string>;

class SceneVisitorTest : public kpxtest::RenderTest {
protected:
    // The index counts every command, not quads alone. A wrong index or a command of another kind
    // throws, so the test fails instead of reading unrelated data.
    const DrawQuad& quad(size_t i) const { return std::get<DrawQuad>(list.commands().at(i)); }
    // The quad's box corner (u, v) of its local box, in frame space.
    static Vec2 corner(const DrawQuad& q, float u, float v) { return q.transform.apply({u * q.size.width, v * q.size.height}); }
    // Keeps list order, so the result shows what is painted over what. Canvas textures become
    // "canvas" and quads without a texture "none"; commands of other kinds leave no entry.
    std::vector<std::string> texturesOfQuads() const {
        std::vector<std::string> paths;
        for (const auto& command : list.commands())
            if (const auto* q = std::get_if<DrawQuad>(&command))
                paths.push_back(q->texture ? (q->texture->isCanvas() ? "canvas" : q->texture->getPath()) : "none");
        return paths;
    }
};

// Positions pass through float rotations and scales, so they are compared within a thousandth of a
// unit rather than exactly.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(SceneVisitorTest, DrawsNegativeZChildrenBehindTheNodeAndSkipsHiddenSubtrees) {
    Node* root = Node::create();
    Sprite* parent = Sprite::create("render/quad_16x16.png");
    root->addChild(parent);
    // The children are added in falling z order, so a list in plain insertion order would fail: -1
    // goes before the parent's own picture, then 0, then 1.
    parent->addChild(Sprite::create("render/ramp_64x8.png"), 1);
    parent->addChild(Sprite::create("render/half_16x16.png"), 0);
    parent->addChild(Sprite::create("render/white_8x8.png"), -1);
    Sprite* hidden = Sprite::create("render/frame_24x24.png");
    hidden->setVisible(false);
    // This child is itself visible; its absence from the list shows that a hidden node takes its
    // whole subtree with it.
    hidden->addChild(Sprite::create("render/glyphs_40x10.png"));
    parent->addChild(hidden, 2);
    parent->addChild(Sprite::create(), 3);  // an empty sprite shows nothing

    build(root);

    EXPECT_EQ(texturesOfQuads(), (std::vector<std::string>{"render/white_8x8.png", "render/quad_16x16.png",
                                                           "render/half_16x16.png", "render/ramp_64x8.png"}))
        << kpxtest::describe(list.commands());
}

TEST_F(SceneVisitorTest, QuadsMapTheNodesBoxToTheFrameAsTheNodeIsPlaced) {
    Node* root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(30, 40);
    parent->setScale(1.5f);
    parent->setRotation(-20);
    root->addChild(parent);
    Sprite* sprite = Sprite::create("render/glyphs_40x10.png", Rect(8, 0, 16, 10));
    // An off-centre anchor, unequal scales and rotations on both levels make the transforms depend
    // on their order, so applying them in the wrong sequence moves the corners.
    sprite->setAnchorPoint({0.25f, 0.75f});
    sprite->setPosition(5, 6);
    sprite->setScaleX(2);
    sprite->setScaleY(0.5f);
    sprite->setRotation(30);
    sprite->setFlipX(true);
    sprite->setColor({10, 20, 30});
    sprite->setBlendFunc(blend::cutOut);
    parent->addChild(sprite);

    build(root);

    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = quad(0);
    EXPECT_EQ(q.source, Rect(8, 0, 16, 10));
    EXPECT_EQ(q.size, Size(16, 10));
    // All four corners are checked because one or two could agree by chance under a wrong rotation
    // or scale. The node's own conversion gives the expected point, for example local (16, 10) for
    // uv (1, 1).
    for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)})
        expectNear(corner(q, uv.x, uv.y), sprite->convertToWorldSpace({uv.x * 16, uv.y * 10}));
    // The flip travels as a flag beside the transform. The corners above match the unflipped box,
    // so mirroring the transform as well would turn the picture twice.
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);
    EXPECT_EQ(q.color, (Color3B{10, 20, 30}));
    EXPECT_EQ(q.blend, blend::cutOut);
}

TEST_F(SceneVisitorTest, TheSceneIsPlacedInTheVisibleRectangle) {
    Director& director = Director::instance();
    // The frame's proportions differ from the design's (720 x 1440 against 720 x 1280), so that
    // the placement depends on the resolution policy.
    director.setFrameSize({720, 1440});
    director.setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    const Vec2 origin = director.getVisibleOrigin();
    Sprite* sprite = Sprite::create("render/white_8x8.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 200);
    scene->addChild(sprite);

    visitor.build(scene, list);

    EXPECT_EQ(list.frameSize(), director.getVisibleSize());
    ASSERT_EQ(list.size(), 1u);
    // The list's (0, 0) is the corner of the visible rectangle, so a node's design position is
    // shifted by the visible origin.
    expectNear(corner(quad(0), 0, 0), Vec2(100, 200) - origin);
}

TEST_F(SceneVisitorTest, OpacityCascadesWhereTheNodeSaysSoAndAgreesWithTheNode) {
    struct Case {
        bool middleCascades, leafCascades;
    };
    // Both flags take both values. The expectation comes from the leaf's displayed opacity, so the
    // visitor and the node must follow the same cascade rule; a change to one needs the other
    // changed too.
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, true}, Case{true, false}}) {
        Node* root = Node::create();
        root->setOpacity(100);
        Node* middle = Node::create();
        middle->setOpacity(128);
        middle->setCascadeOpacityEnabled(c.middleCascades);
        root->addChild(middle);
        Sprite* leaf = Sprite::create("render/white_8x8.png");
        leaf->setOpacity(200);
        leaf->setCascadeOpacityEnabled(c.leafCascades);
        middle->addChild(leaf);

        build(root);

        ASSERT_EQ(list.size(), 1u);
        // The tolerance is one and a half steps of the 0 to 255 scale, which leaves room for
        // rounding where opacities are multiplied level by level.
        EXPECT_NEAR(quad(0).opacity, leaf->getDisplayedOpacity() / 255.0f, 1.5 / 255)
            << "middle cascades " << c.middleCascades << ", leaf cascades " << c.leafCascades;
    }
}

TEST_F(SceneVisitorTest, ClippingNodesBracketTheirContentWithTheirStencil) {
    struct Case {
        const char* name;
        bool hasStencil, stencilVisible, inverted;
        Kinds expected;
    };
    // With a visible stencil, the stencil's quad lies between the stencil commands and the content
    // between "stencil end" and "clip end". Without one, or with a hidden one, there is no bracket
    // at all: the plain node shows nothing and the inverted node shows its content uncut.
    const Case cases[] = {
        {"stencil", true, true, false, {"stencil", "quad", "stencil end", "quad", "clip end"}},
        {"inverted stencil", true, true, true, {"stencil", "quad", "stencil end", "quad", "clip end"}},
        {"no stencil", false, true, false, {}},
        {"no stencil, inverted", false, true, true, {"quad"}},
        {"hidden stencil", true, false, false, {}},
        {"hidden stencil, inverted", true, false, true, {"quad"}},
    };
    for (const Case& c : cases) {
        ClippingNode* clip = ClippingNode::create();
        if (c.hasStencil) {
            Sprite* stencil = Sprite::create("render/half_16x16.png");
            stencil->setVisible(c.stencilVisible);
            clip->setStencil(stencil);
        }
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(0.25f);
        clip->addChild(Sprite::create("render/quad_16x16.png"));

        build(clip);

        EXPECT_EQ(kindsOfList(), c.expected) << c.name;
        // Only the bracketed cases have a stencil command to inspect; the empty check must come
        // first, since two cases expect no commands and have no element 0.
        if (!c.expected.empty() && c.expected[0] == "stencil") {
            EXPECT_EQ(std::get<StencilBegin>(list.commands()[0]), (StencilBegin{0.25f, c.inverted})) << c.name;
            // Position 1 is the stencil's own quad; the content's quad follows at 3.
            EXPECT_EQ(quad(1).texture->getPath(), "render/half_16x16.png") << c.name;
        }
    }
}

TEST_F(SceneVisitorTest, ScrollViewsAndPanelsClipToTheirRectangleWhenAsked) {
    for (bool clipping : {true, false}) {
        ScrollView* view = ScrollView::create({50, 30});
        view->setPosition(7, 9);
        view->setClippingToBounds(clipping);
        view->getContainer()->addChild(Sprite::create("render/quad_16x16.png"));
        build(view);
        if (!clipping) {
            EXPECT_EQ(kindsOfList(), Kinds{"quad"});
            continue;
        }
        // The clip shape is a plain rectangle drawn into the stencil, the same bracket a clipping
        // node uses with its sprite.
        ASSERT_EQ(kindsOfList(), (Kinds{"stencil", "rect", "stencil end", "quad", "clip end"}));
        const auto& rect = std::get<DrawRect>(list.commands()[1]);
        EXPECT_EQ(rect.size, Size(50, 30));
        // The view's local origin lands on its position, so the clip covers 7 to 57 across and 9
        // to 39 up.
        expectNear(rect.transform.apply({0, 0}), Vec2(7, 9));
    }

    ui::Panel* panel = ui::Panel::create();
    panel->setContentSize({40, 20});
    panel->setClippingEnabled(true);
    panel->setBackgroundColor({1, 2, 3});
    panel->setBackgroundOpacity(51);
    panel->addChild(Sprite::create("render/quad_16x16.png"));
    build(panel);
    // The first rectangle is the clip shape and the second the background. The background comes
    // inside the bracket and before the children, so it is clipped too and lies under them.
    ASSERT_EQ(kindsOfList(), (Kinds{"stencil", "rect", "stencil end", "rect", "quad", "clip end"}));
    const auto& background = std::get<DrawRect>(list.commands()[3]);
    EXPECT_EQ(background.color, (Color3B{1, 2, 3}));
    // 51 of 255 is 0.2.
    EXPECT_FLOAT_EQ(background.opacity, 0.2f);
}

TEST_F(SceneVisitorTest, CanvasBlocksComeFirstOncePerCanvasAfterTheCanvasesTheyShow) {
    RenderTexture* inner = RenderTexture::create(16, 16);
    Sprite* drawn = Sprite::create("render/white_8x8.png");
    drawn->setPosition(4, 4);
    drawn->setColor({255, 0, 0});
    drawn->setOpacity(51);
    inner->begin();
    // The visit records the sprite as it is at this moment: its place, colour and opacity are
    // fixed here, while the canvas block is written only when a scene is built.
    inner->visit(drawn);
    inner->end();
    drawn->setPosition(100, 100);  // later changes to the drawn root do not count
    drawn->setColor({0, 255, 0});
    RenderTexture* outer = RenderTexture::create(32, 32);
    outer->beginWithClear(0, 0, 1, 1);
    // The inner canvas is shown only through its texture; its node never joins the tree. Its block
    // is still needed, and must precede the outer one that samples it.
    outer->visit(Sprite::createWithTexture(inner->getTexture()));
    outer->end();

    Node* root = Node::create();
    root->addChild(outer);
    root->addChild(Sprite::createWithTexture(inner->getTexture()));

    build(root);

    // The inner canvas is shown twice, inside the outer canvas and in the scene, yet has one
    // block. Positions 0 to 2 fill the inner canvas, 3 to 5 the outer, and 6 and 7 are the scene's
    // two quads.
    ASSERT_EQ(kindsOfList(), (Kinds{"canvas", "quad", "canvas end", "canvas", "quad", "canvas end", "quad", "quad"}))
        << kpxtest::describe(list.commands());
    const auto& innerBlock = std::get<CanvasBegin>(list.commands()[0]);
    EXPECT_EQ(innerBlock.canvas.get(), inner->getTexture());
    EXPECT_EQ(innerBlock.size, Size(16, 16));
    const DrawQuad& recorded = quad(1);
    // An 8 x 8 sprite centred at (4, 4) has its corner at 4 - 8 / 2 = 0. The later move to (100,
    // 100) would give 96.
    expectNear(corner(recorded, 0, 0), Vec2(0, 0));  // drawn centred at (4, 4)
    EXPECT_EQ(recorded.color, (Color3B{255, 0, 0}));
    EXPECT_FLOAT_EQ(recorded.opacity, 0.2f);
    // The clear colour is given as fractions, so a blue of 1 becomes 255 here.
    EXPECT_EQ(std::get<CanvasBegin>(list.commands()[3]).clearColor, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(quad(4).texture.get(), inner->getTexture());
    EXPECT_EQ(quad(6).texture.get(), outer->getTexture());
    EXPECT_TRUE(quad(6).flipY);  // the render texture's own sprite shows it upright
}

TEST_F(SceneVisitorTest, ATransitionShowsTheVisibleSceneUnderItsFadeLayer) {
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create({0, 0, 255, 255}, 10, 10));
    director().replaceScene(TransitionFade::create(1, next));
    // The scene change needs frames to take effect; without them the running scene would not yet
    // be the transition.
    frames(2);
    ASSERT_NE(dynamic_cast<TransitionScene*>(director().getRunningScene()), nullptr);

    // Rebuilds the list on each call, so the same lambda can be used at two moments of the fade.
    auto rectColours = [this] {
        visitor.build(director().getRunningScene(), list);
        std::vector<Color3B> colours;
        for (const auto& command : list.commands())
            if (const auto* r = std::get_if<DrawRect>(&command)) colours.push_back(r->color);
        return colours;
    };
    const Color3B red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    // One of the two scenes is drawn at a time, and the black fade layer comes last, on top of it.
    EXPECT_EQ(rectColours(), (std::vector<Color3B>{red, black}));
    // 2 + 40 frames of 1/60 s make 0.7 s of a one-second fade, past the swap at 0.5 s.
    frames(40);  // past the middle of the fade
    EXPECT_EQ(rectColours(), (std::vector<Color3B>{blue, black}));
}

TEST_F(SceneVisitorTest, NineSliceCornersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
    Scale9Sprite* panel = Scale9Sprite::create("render/frame_24x24.png", Rect(8, 8, 8, 8));
    panel->setAnchorPoint({0, 0});
    panel->setPreferredSize({100, 40});
    build(panel);
    // Caps of 8 on each side leave a centre of 100 - 16 = 84 by 40 - 16 = 24, so all nine pieces
    // have an area.
    ASSERT_EQ(list.size(), 9u);
    // Row by row from the picture's top: the top-left corner first, the centre in the middle. At
    // each meeting the less stretched piece reaches one picture pixel across it; the centre none.
    EXPECT_EQ(quad(0).source, Rect(0, 0, 9, 9));
    expectNear(corner(quad(0), 0, 1), Vec2(0, 40));
    // The cap of 8 plus the one pixel of reach, unstretched. The top edge beside it is stretched
    // across, so it reaches only downwards and keeps its source width of 8.
    EXPECT_EQ(quad(0).size, Size(9, 9));
    EXPECT_EQ(quad(1).source, Rect(8, 0, 8, 9));  // the top edge reaches down into the centre
    EXPECT_EQ(quad(1).size, Size(84, 9));
    EXPECT_EQ(quad(4).source, Rect(8, 8, 8, 8));
    EXPECT_EQ(quad(4).size, Size(84, 24));
    expectNear(corner(quad(4), 0, 0), Vec2(8, 8));
    // The last piece starts one pixel before the cap's edge at 16, so it reaches left and up into
    // its neighbours.
    EXPECT_EQ(quad(8).source, Rect(15, 15, 9, 9));
    EXPECT_EQ(quad(8).size, Size(9, 9));
    expectNear(corner(quad(8), 1, 0), Vec2(100, 0));

    panel->setPreferredSize({10, 40});
    build(panel);
    ASSERT_EQ(list.size(), 6u);  // no middle column
    // Two caps of 8 do not fit into 10, so each shrinks to 5, a scale of 5 / 8 = 0.625. The
    // one-pixel reach shrinks with them to 0.625, while the height still fits and stays 9.
    EXPECT_EQ(quad(0).size, Size(5 + 0.625f, 9));
    // With the middle column gone, the second quad is the top right corner. It starts where the
    // caps meet, at 5, and the left one overlaps it by its reach.
    expectNear(corner(quad(1), 0, 1), Vec2(5, 40));
}

TEST_F(SceneVisitorTest, LabelsDrawTheirGlyphsOrText) {
    LabelAtlas* atlas = LabelAtlas::create("0x4", "render/glyphs_40x10.png", 8, 10, '0');
    build(atlas);
    ASSERT_EQ(list.size(), 2u);  // 'x' has no glyph but keeps its box
    EXPECT_EQ(quad(0).source, Rect(0, 0, 8, 10));
    // '4' is four glyphs after '0', so its source starts at 4 * 8 = 32. It is the third character
    // and is drawn at 2 * 8 = 16, past the box left for 'x'.
    EXPECT_EQ(quad(1).source, Rect(32, 0, 8, 10));
    expectNear(corner(quad(1), 0, 0), Vec2(16, 0));

    LabelBMFont* font = LabelBMFont::create("01\n1", "render/glyphs.fnt", 0, TextAlignment::Right);
    font->setAnchorPoint({0, 0});
    build(font);
    // The first line sets the width: the pen stands at 10 after '0', and '1' adds 9. The height is
    // two lines of 12, so '1' tops out at 24 - 2 and then 12 - 2.
    ASSERT_EQ(font->getContentSize(), Size(19, 24));
    ASSERT_EQ(list.size(), 3u) << kpxtest::describe(list.commands());
    EXPECT_EQ(quad(0).texture->getPath(), "render/glyphs_40x10.png");
    expectNear(corner(quad(0), 0, 1), Vec2(1, 24));   // '0': offset (1, 0) from the pen at the top line
    expectNear(corner(quad(1), 0, 1), Vec2(10, 22));  // '1': 2 down from the line's top
    expectNear(corner(quad(2), 0, 1), Vec2(10, 10));  // second line, right-aligned: pen at 19 - 9

    LabelBMFont* fontless = LabelBMFont::create("ab", "render/none.fnt");
    build(fontless);
    // A font that cannot be loaded still gives one box per character, so the label keeps a visible
    // extent.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(quad(0).texture.get(), nullptr);  // placeholder boxes
    EXPECT_EQ(quad(1).size, LabelBMFont::kFallbackGlyph);

    LabelTTF* ttf = LabelTTF::create("Hi", "Arial", 20, {80, 30}, TextAlignment::Right, VerticalTextAlignment::Bottom);
    ttf->setColor({9, 8, 7});
    build(ttf);
    // The whole text is one command with its box and alignments; breaking it into glyphs is left
    // to whoever draws the list.
    ASSERT_EQ(list.size(), 1u);
    const auto& text = std::get<DrawText>(list.commands()[0]);
    EXPECT_EQ(text.text, "Hi");
    EXPECT_EQ(text.font, "Arial");
    EXPECT_EQ(text.fontSize, 20);
    EXPECT_EQ(text.box, Size(80, 30));
    EXPECT_EQ(text.alignment, TextAlignment::Right);
    EXPECT_EQ(text.verticalAlignment, VerticalTextAlignment::Bottom);
    EXPECT_EQ(text.color, (Color3B{9, 8, 7}));
}

TEST_F(SceneVisitorTest, ArmatureBonesAndColourLayersDrawTheirOwnShapes) {
    Node* root = Node::create();
    ArmatureBone* bone = ArmatureBone::create("body", "render/quad_16x16.png");
    bone->setPosition(30, 20);
    root->addChild(bone);
    LayerColor* layer = LayerColor::create({1, 2, 3, 102}, 40, 50);
    root->addChild(layer);

    build(root);

    ASSERT_EQ(kindsOfList(), (Kinds{"quad", "rect"}));
    // The corner at uv (0.5, 0.5) is the middle of the quad.
    expectNear(corner(quad(0), 0.5f, 0.5f), Vec2(30, 20));  // centred on the bone
    EXPECT_EQ(quad(0).size, Size(16, 16));
    const auto& rect = std::get<DrawRect>(list.commands()[1]);
    EXPECT_EQ(rect.size, Size(40, 50));
    EXPECT_EQ(rect.color, (Color3B{1, 2, 3}));
    // The fourth colour component becomes the opacity: 102 / 255 = 0.4.
    EXPECT_FLOAT_EQ(rect.opacity, 0.4f);
}

TEST_F(SceneVisitorTest, WidgetsDrawFromTheirState) {
    ui::Button* button = ui::Button::create();
    button->loadTextures("render/white_8x8.png", "render/quad_16x16.png", "render/half_16x16.png");
    button->setContentSize({40, 20});
    button->setTitleText("Go");
    build(button);
    ASSERT_EQ(kindsOfList(), (Kinds{"quad", "text"}));
    EXPECT_EQ(quad(0).texture->getPath(), "render/white_8x8.png");
    // The picture is stretched from 8 x 8 to the button's content size.
    EXPECT_EQ(quad(0).size, Size(40, 20));
    button->setHighlighted(true);
    build(button);
    EXPECT_EQ(quad(0).texture->getPath(), "render/quad_16x16.png");
    button->setEnabled(false);
    build(button);
    // The button is still highlighted here, so the disabled picture takes precedence over the
    // pressed one.
    EXPECT_EQ(quad(0).texture->getPath(), "render/half_16x16.png");

    ui::CheckBox* box = ui::CheckBox::create();
    box->loadTextures("render/white_8x8.png", "render/quad_16x16.png");
    build(box);
    EXPECT_EQ(texturesOfQuads(), std::vector<std::string>{"render/white_8x8.png"});
    EXPECT_EQ(quad(0).size, Size(8, 8));  // no size given: the picture's
    box->setSelected(true);
    build(box);
    // The mark is a second quad over the box, not a replacement for it.
    EXPECT_EQ(texturesOfQuads(), (std::vector<std::string>{"render/white_8x8.png", "render/quad_16x16.png"}));

    ui::Slider* slider = ui::Slider::create();
    slider->loadTextures("render/ramp_64x8.png", "render/white_8x8.png", "render/quad_16x16.png");
    slider->setContentSize({200, 10});
    slider->setAnchorPoint({0, 0});
    slider->setPercent(25);
    build(slider);
    // Bar, progress and ball, from back to front.
    ASSERT_EQ(list.size(), 3u);
    // A quarter of the 16-pixel picture is 4, drawn over a quarter of the 200-wide slider, 50. The
    // picture is cut rather than squeezed, and the ball is centred on the cut's end at half the
    // height.
    EXPECT_EQ(quad(1).source, Rect(0, 0, 4, 16));  // the progress picture's left quarter
    EXPECT_EQ(quad(1).size, Size(50, 10));
    expectNear(corner(quad(2), 0.5f, 0.5f), Vec2(50, 5));  // the ball

    ui::LoadingBar* bar = ui::LoadingBar::create();
    bar->loadTexture("render/ramp_64x8.png");
    bar->setContentSize({100, 8});
    bar->setAnchorPoint({0, 0});
    bar->setDirection(ui::LoadingBarDirection::RIGHT);
    bar->setPercent(25);
    build(bar);
    ASSERT_EQ(list.size(), 1u);
    // Filling from the right keeps the picture's right quarter, 64 - 16 = 48 onwards, and draws it
    // from 100 - 25 = 75.
    EXPECT_EQ(quad(0).source, Rect(48, 0, 16, 8));
    expectNear(corner(quad(0), 0, 0), Vec2(75, 0));

    ui::LabelAtlas* digits = ui::LabelAtlas::create();
    digits->setProperty("41", "render/glyphs_40x10.png", 8, 10, '0');
    digits->setAnchorPoint({0, 0});
    build(digits);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(quad(0).source, Rect(32, 0, 8, 10));
    expectNear(corner(quad(1), 0, 0), Vec2(8, 0));

    ui::Label* label = ui::Label::create();
    label->setText("Score");
    label->setContentSize({100, 30});
    build(label);
    ASSERT_EQ(kindsOfList(), Kinds{"text"});
    // No vertical alignment was set, so this is the widget's default.
    EXPECT_EQ(std::get<DrawText>(list.commands()[0]).verticalAlignment, VerticalTextAlignment::Center);
}

// The game's classes derive from the engine's; they draw as their engine class does.
class GameSprite : public Sprite {
public:
    static GameSprite* create() {
        auto* sprite = new GameSprite();
        sprite->initWithFile("render/white_8x8.png");
        // The first reference goes to the autorelease pool; the parent's own reference is what
        // keeps the sprite alive afterwards.
        sprite->autorelease();
        return sprite;
    }
};

// The visitor must recognise a node by what it derives from; a match on the exact class would draw
// nothing for this one.
TEST_F(SceneVisitorTest, SubclassesDrawAsTheirEngineClass) {
    Node* root = Node::create();
    root->addChild(GameSprite::create());
    build(root);
    EXPECT_EQ(texturesOfQuads(), std::vector<std::string>{"render/white_8x8.png"});
}

}  // namespace
