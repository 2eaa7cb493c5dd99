// Golden images of small engine scenes (128 x 128) drawn by the cairo renderer: a change that
// moves, mirrors, tints, slices or clips anything differently shows as a failed comparison.
// KPX_UPDATE_GOLDENS=1 rewrites the references (look at them before committing).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "support/GoldenImage.h"
#include "support/RenderFixture.h"
#include "support/ScopedEnvironment.h"

namespace {

using namespace engine;

// Rotated edges are antialiased: a few of their pixels may differ between library versions.
constexpr kpxtest::GoldenTolerance kTolerance{8, 24};

// The tests build a node tree on stage(), draw it and compare the renderer's picture with a named
// reference. Coordinates start at the lower left with y up.
class CairoRendererGoldenTest : public kpxtest::RenderTest {
protected:
    // The opaque grey layer goes in first, under everything else, so translucent pixels and cut
    // holes blend with a known colour.
    Node* stage() {
        Node* root = Node::create();
        root->addChild(LayerColor::create({60, 60, 60, 255}, 128, 128));
        return root;
    }
    // With the default anchor the position names the lower left corner: a 16 x 16 picture at (4,
    // 100) and scale 1.5 covers 4 to 28 across and 100 to 124 up. The parent holds the sprite; the
    // returned pointer only lets a caller set one more property.
    static Sprite* add(Node* parent, const std::string& picture, Vec2 position, Vec2 anchor = {0, 0}, float scale = 1) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        sprite->setScale(scale);
        parent->addChild(sprite);
        return sprite;
    }
};

TEST_F(CairoRendererGoldenTest, Sprites) {
    Node* root = stage();
    add(root, "render/quad_16x16.png", {4, 100}, {0, 0}, 1.5f);
    add(root, "render/quad_16x16.png", {56, 112}, {0.5f, 0.5f}, 1.5f)->setRotation(30);
    add(root, "render/quad_16x16.png", {76, 100}, {0, 0}, 1.5f)->setFlipX(true);
    add(root, "render/quad_16x16.png", {102, 100}, {0, 0}, 1.5f)->setFlipY(true);
    add(root, "render/white_8x8.png", {4, 64}, {0, 0}, 3)->setColor({255, 140, 0});
    add(root, "render/white_8x8.png", {40, 64}, {0, 0}, 3);
    // The half-transparent quad spans 52 to 84 across and 72 to 104 up, so it blends both with the
    // white sprite, which ends at x 64, and with the grey stage.
    add(root, "render/quad_16x16.png", {52, 72}, {0, 0}, 2)->setOpacity(128);
    Sprite* skewed = add(root, "render/quad_16x16.png", {108, 80}, {0.5f, 0.5f});
    // Unequal scales must apply before the turn, which gives a tilted 32 x 12 rectangle; turning
    // first would distort the square into a rhombus.
    skewed->setScaleX(2);
    skewed->setScaleY(0.75f);
    skewed->setRotation(-45);
    add(root, "render/ramp_64x8.png", {64, 36}, {0.5f, 0.5f}, 1.5f)->setRotation(-15);
    // Anchored by its lower right corner, the quad fills 112 to 128 and touches two edges of the
    // picture.
    add(root, "render/quad_16x16.png", {128, 0}, {1, 0});
    draw(root);
    EXPECT_TRUE(kpxtest::matchesGolden(renderer, "sprites", kTolerance));
}

TEST_F(CairoRendererGoldenTest, NineSliceAndLabels) {
    Node* root = stage();
    // The rectangle is the centre cell and leaves borders of 8. At 112 x 40 the centre stretches
    // to 96 x 24 while the corners keep their size.
    Scale9Sprite* wide = Scale9Sprite::create("render/frame_24x24.png", Rect(8, 8, 8, 8));
    wide->setPreferredSize({112, 40});
    wide->setPosition(64, 100);
    root->addChild(wide);
    Scale9Sprite* tiny = Scale9Sprite::create("render/frame_24x24.png");
    // Narrower than the 24 x 24 picture but taller, so one axis shrinks while the other stretches.
    tiny->setPreferredSize({12, 30});
    tiny->setPosition(16, 56);
    root->addChild(tiny);
    // The 40 x 10 sheet holds five 8 x 10 cells for '0' to '4'. The text uses each once, out of
    // order, so a wrong cell offset shows: '2' starts at x 16.
    LabelAtlas* digits = LabelAtlas::create("04213", "render/glyphs_40x10.png", 8, 10, '0');
    digits->setScale(2);
    digits->setPosition(32, 46);
    root->addChild(digits);
    // Lines of unequal length make the centring visible.
    LabelBMFont* font = LabelBMFont::create("0110\n10", "render/glyphs.fnt", 0, TextAlignment::Center);
    font->setScale(2);
    font->setPosition(64, 26);
    font->setColor({255, 255, 120});
    root->addChild(font);
    draw(root);
    EXPECT_TRUE(kpxtest::matchesGolden(renderer, "nine_slice_and_labels", kTolerance));
}

TEST_F(CairoRendererGoldenTest, ClippingNodes) {
    Node* root = stage();
    // Stencil and content both sit at the clipping node's origin. The stencil is a 40 x 40 square
    // turned into a diamond, the content an upright 56 x 56 square, so the inverted form leaves
    // its corners.
    auto clipped = [&](Vec2 position, float threshold, bool inverted) {
        Sprite* stencil = Sprite::create("render/half_16x16.png");
        stencil->setScale(2.5f);
        stencil->setRotation(45);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->setPosition(position);
        Sprite* content = Sprite::create("render/quad_16x16.png");
        content->setScale(3.5f);
        clip->addChild(content);
        root->addChild(clip);
    };
    // Left against right compares normal with inverted clipping; top against bottom compares
    // threshold 0 with 1.
    clipped({32, 96}, 0, false);
    clipped({96, 96}, 0, true);
    clipped({32, 32}, 1, false);
    clipped({96, 32}, 1, true);
    draw(root);
    EXPECT_TRUE(kpxtest::matchesGolden(renderer, "clipping_nodes", kTolerance));
}

TEST_F(CairoRendererGoldenTest, RenderTexturesAndCutOuts) {
    Node* root = stage();
    RenderTexture* canvas = RenderTexture::create(48, 48);
    Sprite* big = Sprite::create("render/quad_16x16.png");
    big->setAnchorPoint({0, 0});
    // The large quad fills the upper left and the blue square lies at the lower right, so a
    // mirrored canvas shows on either axis.
    big->setPosition(0, 16);
    big->setScale(2);
    Sprite* blue = Sprite::create("render/white_8x8.png");
    blue->setPosition(40, 8);
    blue->setColor({80, 80, 255});
    canvas->beginWithClear(1, 1, 1, 0.25f);
    canvas->visit(big);
    canvas->visit(blue);
    canvas->end();
    canvas->setPosition(32, 96);  // upright through its own sprite
    root->addChild(canvas);
    // Flipping takes (x, y) to (-x, y) and the half turn takes that to (x, -y). Together they
    // mirror the shared texture vertically.
    Sprite* turned = Sprite::createWithTexture(canvas->getTexture());  // upright as the board turns it
    turned->setRotation(180);
    turned->setFlipX(true);
    turned->setPosition(96, 96);
    root->addChild(turned);

    add(root, "render/quad_16x16.png", {64, 36}, {0.5f, 0.5f}, 4);
    RenderTexture* dim = RenderTexture::create(128, 64);
    // The fill happens before begin(), which opens the canvas without clearing it, so the covers
    // work on the dark layer.
    dim->clear(0, 0, 0, 0.8f);
    dim->begin();
    for (float x : {16.0f, 72.0f}) {
        Sprite* cover = Sprite::create("render/white_8x8.png");
        cover->setAnchorPoint({0, 0});
        cover->setPosition(x, 16);
        // The factors 5 and 4 turn the 8 x 8 picture into 40 x 32 covers, spanning 16 to 56 and 72
        // to 112 across.
        cover->setScaleX(40 / 8.0f);
        cover->setScaleY(32 / 8.0f);
        cover->setBlendFunc(blend::cutOut);
        dim->visit(cover);
    }
    dim->end();
    dim->setPosition(64, 32);
    root->addChild(dim);
    draw(root);
    EXPECT_TRUE(kpxtest::matchesGolden(renderer, "render_textures_and_cut_outs", kTolerance));
}

// A failure of a golden kept in a folder ("game/...") must leave its pictures where the message says.
TEST_F(CairoRendererGoldenTest, AFailedGoldenInAFolderWritesItsPicturesThere) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs apart. The folder holds no reference, so the
    // comparison has to fail.
    const fs::path empty = fs::temp_directory_path() / ("kpx-no-goldens-" + std::to_string(::getpid()));
    fs::create_directories(empty / "render");
    // Update mode is unset as well, because rewriting references would replace the failure this
    // test needs.
    kpxtest::ScopedEnvironment environment({{"KPX_TEST_RESOURCES", empty.c_str()}, {"KPX_UPDATE_GOLDENS", nullptr}});
    const fs::path folder = fs::path("golden-failures") / "nested-check";
    // Pictures left by an earlier run would satisfy the existence checks below.
    fs::remove_all(folder);
    draw(stage());
    const ::testing::AssertionResult result = kpxtest::matchesGolden(renderer, "nested-check/frame", kTolerance);
    EXPECT_FALSE(result);
    // EXPECT rather than ASSERT lets the clean-up below run even when a picture is missing.
    EXPECT_TRUE(fs::exists(folder / "frame.actual.png")) << result.message();
    EXPECT_TRUE(fs::exists(folder / "frame.diff.png"));
    fs::remove_all(folder);
    fs::remove_all(empty);
}

}  // namespace
