/*
 * Renders small node scenes through CairoRenderer and compares single pixels with colours worked
 * out by hand. A test builds a node tree and hands it to draw() with a frame size, or builds the
 * draw list itself, and then reads the frame. Two coordinate systems are in use: at(x, y) counts y
 * up from the bottom as the nodes do, while renderer.pixel(x, row) counts rows down from the top.
 * One renderer serves all the draws of a test, so repeated draws also exercise what it remembers
 * between frames and what it logs just once.
 */
#include "engine/render/software/CairoRenderer.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "support/RenderFixture.h"

namespace {

using namespace engine;

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255};

class CairoRendererTest : public kpxtest::RenderTest {
protected:
    // The colours at the centres of the four quarters of a 32 x 32 box centred at (32, 32).
    std::vector<Color4B> quarters() const { return {at(24, 40), at(40, 40), at(24, 24), at(40, 24)}; }

    // With the default anchor, position is the picture's bottom left corner. Tests that turn or
    // mirror a sprite about its middle pass {0.5f, 0.5f} instead.
    static Sprite* spriteAt(const std::string& picture, Vec2 position, Vec2 anchor = {0, 0}) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        return sprite;
    }
};

// Both lists run top left, top right, bottom left, bottom right. The ASSERT on the size leaves
// just this function, which is enough to keep the loop within both vectors.
void expectQuarters(const std::vector<Color4B>& actual, const std::vector<Color4B>& expected, const char* name) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_COLOUR(actual[i], expected[i]) << name << ", quarter " << i;
}

TEST_F(CairoRendererTest, TheFrameIsTheListsSizeClearedToBlackWithItsBottomRowLast) {
    draw(LayerColor::create({255, 0, 0, 255}, 10, 10), {64, 32});
    EXPECT_EQ(renderer.width(), 64);
    EXPECT_EQ(renderer.height(), 32);
    // The layer fills x 0 to 9 in the bottom ten rows. Row 31 is the bottom of a frame 32 high,
    // and x 10 is the first column beyond the layer.
    EXPECT_COLOUR(renderer.pixel(0, 31), kRed);
    EXPECT_COLOUR(renderer.pixel(0, 0), kBlack);
    EXPECT_COLOUR(renderer.pixel(10, 31), kBlack);
    const std::vector<unsigned char> bytes = renderer.rgba();
    ASSERT_EQ(bytes.size(), 64u * 32 * 4);
    // 31 * 64 * 4 is the byte where the last row starts: 31 rows of 64 pixels with four bytes
    // each, in the order red, green, blue, alpha and without padding between rows.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 31 * 64 * 4, bytes.begin() + 31 * 64 * 4 + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}));
}

TEST_F(CairoRendererTest, SpritesShowTheirPictureTurnedAndMirroredAsTheNodeSays) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        std::vector<Color4B> expected;  // top left, top right, bottom left, bottom right
    };
    // Positive rotation is clockwise: after 90 degrees the blue quarter has moved from bottom left
    // to top left. A half turn mirrors both axes, so together with a flip in x just the mirroring
    // in y is left, and the last row equals "flip y".
    const Case cases[] = {
        {"plain", false, false, 0, {kRed, kGreen, kBlue, kWhite}},
        {"flip x", true, false, 0, {kGreen, kRed, kWhite, kBlue}},
        {"flip y", false, true, 0, {kBlue, kWhite, kRed, kGreen}},
        {"turned 90 clockwise", false, false, 90, {kBlue, kRed, kWhite, kGreen}},
        {"turned 180 and flipped in x", true, false, 180, {kBlue, kWhite, kRed, kGreen}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = spriteAt("render/quad_16x16.png", {32, 32}, {0.5f, 0.5f});
        // Makes the 16 pixel picture 32 wide, covering 16 to 48 around the centre, so the sample
        // points at 24 and 40 fall in the middle of its quarters, away from blended edges.
        sprite->setScale(2);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        sprite->setRotation(c.rotation);
        draw(sprite, {64, 64});
        expectQuarters(quarters(), c.expected, c.name);
    }
}

TEST_F(CairoRendererTest, TintMultipliesThePictureAndOpacityBlendsItOver) {
    Node* root = Node::create();
    Sprite* tinted = spriteAt("render/white_8x8.png", {0, 0});
    tinted->setColor({255, 128, 0});
    root->addChild(tinted);
    Sprite* faded = spriteAt("render/white_8x8.png", {8, 0});
    faded->setOpacity(128);
    root->addChild(faded);
    Sprite* both = spriteAt("render/quad_16x16.png", {16, 0});
    both->setColor({0, 255, 255});
    both->setOpacity(51);
    root->addChild(both);
    draw(root, {32, 16});
    EXPECT_COLOUR(at(4, 4), (Color4B{255, 128, 0, 255}));
    // White at opacity 128 over the black frame gives 255 * 128 / 255 = 128 in the colour
    // channels, while the frame itself stays opaque.
    EXPECT_COLOUR(at(12, 4), (Color4B{128, 128, 128, 255}));
    EXPECT_COLOUR(at(20, 12), kBlack);                      // red with its red taken out
    EXPECT_COLOUR(at(28, 4), (Color4B{0, 51, 51, 255}));    // white, tinted cyan, at a fifth
}

TEST_F(CairoRendererTest, BlendFunctionsCombineThePictureWithWhatLiesBelow) {
    using F = BlendFactor;
    struct Case {
        const char* name;
        BlendFunc blend;
        Color3B tint;
        float opacity;
        Color4B expected;  // over yellow
    };
    // The layer below is yellow, 255, 255, 0. Adding blue to it gives white, and multiplying it by
    // magenta keeps just the red. The last row has a factor pair the renderer does not offer, so
    // it is drawn as normal blending, where opaque blue covers the yellow.
    const Case cases[] = {
        {"normal, half", blend::normal, {0, 0, 255}, 0.5f, {128, 128, 128, 255}},
        {"additive", {F::One, F::One}, {0, 0, 255}, 1, kWhite},
        {"multiplying", {F::DstColor, F::Zero}, {255, 0, 255}, 1, kRed},
        {"not supported: normal", {F::DstAlpha, F::Zero}, {0, 0, 255}, 1, kBlue},
    };
    engine::LogCapture logs;
    for (const Case& c : cases) {
        Node* root = Node::create();
        root->addChild(LayerColor::create({255, 255, 0, 255}, 8, 8));
        Sprite* sprite = spriteAt("render/white_8x8.png", {0, 0});
        sprite->setBlendFunc(c.blend);
        sprite->setColor(c.tint);
        // The cast cuts 127.5 to 127, so the half case is drawn one step below an exact half.
        sprite->setOpacity(static_cast<uint8_t>(c.opacity * 255));
        root->addChild(sprite);
        draw(root, {8, 8});
        EXPECT_COLOUR(at(4, 4), c.expected) << c.name;
    }
    // A single row needs the fallback, and it is reported once.
    EXPECT_EQ(logs.count("is drawn as normal blending"), 1);
}

// Scaled so that its pieces meet inside pixels, an opaque nine-slice shows no seam between them.
TEST_F(CairoRendererTest, ANineSliceScaledOnAScreenShowsNoSeams) {
    for (const float scale : {1.0f, 1.5f, 2.13f, 0.7f}) {
        SCOPED_TRACE(scale);
        Scale9Sprite* panel = Scale9Sprite::create("render/white_8x8.png");
        panel->setAnchorPoint({0, 0});
        panel->setPreferredSize({47.3f, 39.6f});
        panel->setPosition(3.3f, 4.6f);
        panel->setScale(scale);
        draw(panel);
        int seams = 0;
        // Right and top edges of the scaled panel in frame pixels. At scale 1.5 they lie at 3.3 +
        // 70.95 = 74.25 and 4.6 + 59.4 = 64.
        const float right = 3.3f + 47.3f * scale, top = 4.6f + 39.6f * scale;
        for (int row = 0; row < 128; ++row) {
            // Row 0 has its centre at y 127.5 and row 127 at 0.5; the loops rely on a frame of 128
            // by 128.
            const float y = 127.5f - static_cast<float>(row);  // the pixel's centre, y up
            for (int x = 0; x < 128; ++x) {
                const float cx = static_cast<float>(x) + 0.5f;
                // Leaves out a margin of one pixel along the panel's outline, where pixels are
                // partly covered and rightly darker. The left limit is 3.3 + 1 and the lower one
                // 4.6 + 1.
                if (cx < 4.3f || cx > right - 1 || y < 5.6f || y > top - 1) continue;
                // The panel is white on black, so a red value under 250 inside it means the
                // background shows through a joint.
                if (renderer.pixel(x, row).r < 250) ++seams;
            }
        }
        EXPECT_EQ(seams, 0);
    }
}

TEST_F(CairoRendererTest, MissingAndUndecodablePicturesShowTheCheckerAndAreLoggedOnce) {
    engine::LogCapture logs;
    Node* root = Node::create();
    root->addChild(spriteAt("render/nowhere.png", {0, 0}));
    root->addChild(spriteAt("nodes/photo_90x50.jpg", {64, 0}));  // a JPEG header without pixels
    // Drawn twice on purpose: the second frame meets the same two pictures again and must not add
    // to the log counts below.
    draw(root, {160, 64});
    draw(root, {160, 64});
    EXPECT_COLOUR(at(4, 60), kMagenta);  // the top-left square
    EXPECT_COLOUR(at(12, 60), kBlack);
    // The JPEG's checker starts at its own top left corner at (64, 50), so this point is 4 pixels
    // in from the left and the top, and the next one, 12 pixels in, falls in the neighbouring
    // square. The size in the header is used although the pixels can't be decoded.
    EXPECT_COLOUR(at(68, 46), kMagenta);
    EXPECT_COLOUR(at(76, 46), kBlack);
    EXPECT_EQ(logs.count("nowhere.png"), 1);
    EXPECT_EQ(logs.count("cannot decode picture \"nodes/photo_90x50.jpg\""), 1);
}

TEST_F(CairoRendererTest, JpegPicturesAreDecoded) {
    Sprite* photo = spriteAt("render/halves_16x16.jpg", {0, 0});
    draw(photo, {16, 16});
    // JPEG is lossy, so the comparison allows a difference of 24, and both points keep clear of
    // the border between the halves at x 8, where the colours bleed into each other.
    EXPECT_COLOUR(at(2, 8), kRed, 24);
    EXPECT_COLOUR(at(13, 8), kBlue, 24);
}

TEST_F(CairoRendererTest, AStencilCountsItsPixelsByTheAlphaThreshold) {
    struct Case {
        const char* picture;
        float threshold;
        bool inverted;
        bool left, right;  // whether the content shows there
    };
    // A pixel belongs to the mask when its alpha is above the threshold, so at 0 the fully
    // transparent half stays outside. On the ramp, alpha is roughly 80 at x 20 and 175 at x 44; a
    // threshold of 0.5, about 128, falls between the two and separates left from right.
    const Case cases[] = {
        // Half opaque, half fully transparent.
        {"render/half_16x16.png", 1, false, true, true},  // at 1 the whole quad is the mask
        {"render/half_16x16.png", 1, true, false, false},
        {"render/half_16x16.png", 0, false, true, false},
        {"render/half_16x16.png", 0, true, false, true},
        // Alpha rising from 2 to 254.
        {"render/ramp_64x8.png", 0, false, true, true},
        {"render/ramp_64x8.png", 0.5f, false, false, true},
        {"render/ramp_64x8.png", 0.5f, true, true, false},
    };
    for (const Case& c : cases) {
        Sprite* stencil = Sprite::create(c.picture);
        stencil->setAnchorPoint({0, 0});
        // Stretches the stencil to the full 64 by 8 frame whatever its own size, by 4 and by a
        // half for a 16 by 16 picture, so the two sample points mean the same for all rows.
        stencil->setScaleX(64 / stencil->getContentSize().width);
        stencil->setScaleY(8 / stencil->getContentSize().height);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(LayerColor::create({255, 0, 0, 255}, 64, 8));
        draw(clip, {64, 8});
        const std::string name = std::string(c.picture) + " at " + std::to_string(c.threshold) +
                                 (c.inverted ? " inverted" : "");
        EXPECT_COLOUR(at(20, 4), c.left ? kRed : kBlack) << name;
        EXPECT_COLOUR(at(44, 4), c.right ? kRed : kBlack) << name;
    }
}

TEST_F(CairoRendererTest, RectangleClipsCutAtTheirEdgesAndNest) {
    // The view covers 10 to 30 both ways. The stencil stands at 6 to 14 inside it, which is 16 to
    // 24 in the frame.
    ScrollView* view = ScrollView::create({20, 20});
    view->setPosition(10, 10);
    ClippingNode* hole = ClippingNode::create(spriteAt("render/white_8x8.png", {6, 6}));
    hole->setInverted(true);
    view->getContainer()->addChild(hole);
    // Larger than the view in both directions, so black beyond the view's edges comes from its
    // clip and not from the content ending there.
    hole->addChild(LayerColor::create({255, 0, 0, 255}, 64, 64));
    draw(view, {64, 64});
    EXPECT_COLOUR(at(11, 11), kRed);
    EXPECT_COLOUR(at(29, 29), kRed);
    EXPECT_COLOUR(at(9, 15), kBlack);   // left of the view
    EXPECT_COLOUR(at(31, 15), kBlack);  // right of it
    EXPECT_COLOUR(at(20, 20), kBlack);  // the inverted stencil's hole, at 16..24
}

TEST_F(CairoRendererTest, ACanvasShowsUprightThroughItsSpriteAndTheBoardsTurn) {
    RenderTexture* canvas = RenderTexture::create(32, 32);
    Sprite* drawn = spriteAt("render/quad_16x16.png", {0, 0});
    drawn->setScale(2);
    // What the canvas shows is recorded between begin() and end(). At scale 2 the picture fills
    // the whole 32 by 32 canvas.
    canvas->begin();
    canvas->visit(drawn);
    canvas->end();

    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        std::vector<Color4B> expected;
    };
    // A canvas comes out upside down through a plain sprite, as the last row shows, so something
    // has to mirror it in y. The first row does so with flipY; the second uses a half turn with a
    // flip in x, which amounts to the same.
    const Case cases[] = {
        {"the render texture's sprite", false, true, 0, {kRed, kGreen, kBlue, kWhite}},
        {"turned 180 and flipped in x", true, false, 180, {kRed, kGreen, kBlue, kWhite}},
        {"a plain sprite: upside down", false, false, 0, {kBlue, kWhite, kRed, kGreen}},
    };
    for (const Case& c : cases) {
        Sprite* shown = Sprite::createWithTexture(canvas->getTexture());
        shown->setPosition(32, 32);
        shown->setFlipX(c.flipX);
        shown->setFlipY(c.flipY);
        shown->setRotation(c.rotation);
        draw(shown, {64, 64});
        expectQuarters(quarters(), c.expected, c.name);
    }
}

TEST_F(CairoRendererTest, TheCutOutBlendErasesWhatTheCanvasHolds) {
    RenderTexture* dim = RenderTexture::create(32, 32);
    Sprite* cover = spriteAt("render/white_8x8.png", {8, 8});
    cover->setScale(2);
    cover->setBlendFunc(blend::cutOut);
    // Fills the canvas with black at alpha 0.8. Where it stays, a fifth of the green below comes
    // through, 255 * 0.2 = 51; where the cover cuts it out, in the square from 8 to 24, the green
    // is untouched.
    dim->beginWithClear(0, 0, 0, 0.8f);
    dim->visit(cover);
    dim->end();
    // The position is the middle of the canvas, so it covers the 32 by 32 frame exactly.
    dim->setPosition(16, 16);
    Node* root = Node::create();
    root->addChild(LayerColor::create({0, 255, 0, 255}, 32, 32));
    root->addChild(dim);
    draw(root, {32, 32});
    EXPECT_COLOUR(at(16, 16), kGreen);                   // through the hole
    EXPECT_COLOUR(at(4, 4), (Color4B{0, 51, 0, 255}));    // under the dark layer
}

TEST_F(CairoRendererTest, ChangesShowInTheNextFrameThoughRepeatedWorkIsReused) {
    // A canvas used as an inverted stencil, as the board masks its background, and a moving
    // stencil: the frame after a change must not show the remembered one.
    RenderTexture* cells = RenderTexture::create(32, 32);
    Sprite* cell = spriteAt("render/white_8x8.png", {0, 0});
    cells->begin();
    cells->visit(cell);
    cells->end();
    Sprite* stencil = Sprite::createWithTexture(cells->getTexture());
    stencil->setPosition(16, 16);
    // Mirrors the canvas upright, so a cell drawn at the bottom left of the canvas also masks the
    // bottom left of the board.
    stencil->setFlipY(true);
    ClippingNode* board = ClippingNode::create(stencil);
    // Inverted with threshold 0, so any canvas pixel with alpha above 0 hides the red board there.
    board->setInverted(true);
    board->setAlphaThreshold(0);
    board->addChild(LayerColor::create({255, 0, 0, 255}, 32, 32));
    Node* root = Node::create();
    root->addChild(board);
    Sprite* moving = spriteAt("render/white_8x8.png", {0, 24});
    ClippingNode* window = ClippingNode::create(moving);
    window->setAlphaThreshold(0.5f);
    window->addChild(LayerColor::create({0, 0, 255, 255}, 64, 32));
    // Shifts the window with its stencil: a stencil at x 0 to 8 opens the frame at 32 to 40, and
    // after its move to 8 at 40 to 48. The samples at x 36 and 44 therefore swap colours.
    window->setPositionX(32);
    root->addChild(window);

    draw(root, {64, 32});
    draw(root, {64, 32});  // the same again: remembered canvas and masks
    EXPECT_COLOUR(at(4, 4), kBlack);   // the cell
    EXPECT_COLOUR(at(12, 4), kRed);
    EXPECT_COLOUR(at(36, 28), kBlue);
    EXPECT_COLOUR(at(44, 28), kBlack);

    // Clearing comes first, because drawing on a canvas adds to what it holds and the old cell
    // would keep masking its place.
    cells->clear(0, 0, 0, 0);
    cell->setPosition(8, 0);  // the drawn node's subtree counts as it stands: move the drawing itself
    cells->begin();
    cells->visit(cell);
    cells->end();
    moving->setPosition(8, 24);
    draw(root, {64, 32});
    EXPECT_COLOUR(at(4, 4), kRed);
    EXPECT_COLOUR(at(12, 4), kBlack);
    EXPECT_COLOUR(at(36, 28), kBlack);
    EXPECT_COLOUR(at(44, 28), kBlue);

    cells->clear(0, 0, 1, 1);  // now fully opaque: nothing of the board shows
    draw(root, {64, 32});
    // The canvas was filled with blue, yet the result is black: a stencil contributes its coverage
    // and not its colour.
    EXPECT_COLOUR(at(20, 20), kBlack);
}

TEST_F(CairoRendererTest, ACanvasShowingACanvasThatChangedIsDrawnAgain) {
    RenderTexture* inner = RenderTexture::create(8, 8);
    inner->clear(1, 0, 0, 1);
    inner->setPosition(4, 4);
    RenderTexture* outer = RenderTexture::create(8, 8);
    outer->begin();
    // Recording happens once, before the inner canvas changes.
    outer->visit(inner);  // its commands stay the same while the inner canvas changes
    outer->end();
    outer->setPosition(4, 4);
    draw(outer, {8, 8});
    EXPECT_COLOUR(at(4, 4), kRed);
    inner->clear(0, 0, 1, 1);
    // The outer canvas is not recorded again. Its own commands are equal to last time, so to
    // decide on reuse the renderer also has to take into account the contents of the canvases they
    // show.
    draw(outer, {8, 8});
    EXPECT_COLOUR(at(4, 4), kBlue);
}

// What the renderer keeps between frames (resampled copies, the snapshot of the frame's unchanged
// start, composited clips) must never show: every frame of a scene that changes bit by bit is
// drawn as a renderer without memories draws it.
TEST_F(CairoRendererTest, FramesDrawnFromWhatTheRendererKeepsMatchFramesDrawnAfresh) {
    Node* root = Node::create();
    Sprite* background = spriteAt("render/quad_16x16.png", {0, 0});
    background->setScale(8);  // 128 x 128, resampled
    root->addChild(background);
    RenderTexture* canvas = RenderTexture::create(16, 16);
    canvas->clear(1, 0, 0, 1);
    Sprite* shown = Sprite::createWithTexture(canvas->getTexture());
    shown->setPosition(100, 100);
    shown->setScale(1.5f);
    root->addChild(shown);
    // The fractional position puts the scaled piece between whole pixels.
    Sprite* still = spriteAt("render/quad_16x16.png", {30.25f, 70.5f}, {0.5f, 0.5f});
    still->setScale(1.5f);
    still->setColor({255, 128, 0});
    root->addChild(still);
    Sprite* moving = spriteAt("render/quad_16x16.png", {20, 20}, {0.5f, 0.5f});
    moving->setScale(1.25f);
    moving->setOpacity(200);
    root->addChild(moving);
    Sprite* turning = spriteAt("render/quad_16x16.png", {90, 40}, {0.5f, 0.5f});
    turning->setScale(1.5f);
    root->addChild(turning);
    // At scale 3 the stencil covers 40 to 88 and the clipped square, 8 * 6 = 48 wide from 40,
    // covers the same box. The stencil is opaque on its left half and inverted, so the content
    // shows on the right half.
    Sprite* hole = spriteAt("render/half_16x16.png", {64, 64}, {0.5f, 0.5f});
    hole->setScale(3);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    Sprite* clipped = spriteAt("render/white_8x8.png", {40, 40});
    clipped->setScale(6);
    clip->addChild(clipped);
    root->addChild(clip);

    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on one another, since nothing resets the scene in between. The same list is
    // drawn three times before the first change, so the later steps start from a renderer that has
    // had repeats to remember.
    const Step steps[] = {
        {"first frame", [] {}},
        {"the same again", [] {}},
        {"the same once more", [] {}},
        {"a piece moves by whole pixels", [&] { moving->setPosition(27, 20); }},
        {"and on", [&] { moving->setPosition(34, 23); }},
        {"a piece turns", [&] { turning->setRotation(30); }},
        {"the canvas shown early in the frame is drawn again", [&] { canvas->clear(0, 0, 1, 1); }},
        {"the clipped content moves", [&] { clipped->setPosition(44, 40); }},
        {"the background is tinted", [&] { background->setColor({128, 255, 255}); }},
        {"the frame grows", [] {}},
        {"the tinted piece is faded", [&] { still->setOpacity(100); }},
    };
    // A copy sits within an eighth of a pixel of the exact place across and down: an edge pixel
    // may differ by up to a quarter of the edge's contrast. Anything stale differs by far more.
    constexpr int kEdgeShift = 255 / 4 + 2;
    // Lives outside the loop, so the wider frame of one step also holds for the step after it.
    Size frame{128, 128};
    for (const Step& step : steps) {
        step.apply();
        if (std::string(step.change) == "the frame grows") frame = {140, 128};
        build(root, frame);
        renderer.render(list);
        // Built anew for each step and given the very same list, so a difference between the two
        // frames can come just from what the long-lived renderer kept.
        CairoRenderer fresh;
        fresh.render(list);
        int different = 0;
        // Counts the pixels that differ by more than kEdgeShift, which works out as 63 + 2 = 65.
        for (int row = 0; row < fresh.height(); ++row)
            for (int x = 0; x < fresh.width(); ++x)
                different += !kpxtest::colourNear(renderer.pixel(x, row), fresh.pixel(x, row), kEdgeShift);
        EXPECT_EQ(different, 0) << step.change;
    }
    // Guards the comparison above, which would also pass if the renderer kept nothing. The scene
    // has one clipping node, hence one clip layer.
    const CairoRenderer::Memories kept = renderer.memories();
    EXPECT_GT(kept.resampledCopies, 0u);
    EXPECT_GT(kept.prefixCommands, 0u);
    EXPECT_EQ(kept.clipLayers, 1u);
}

TEST_F(CairoRendererTest, TextIsDrawnInsideItsBox) {
    // Twelve wide letters at size 20 are much wider than the 60 pixel box, so text that ignored
    // the box would light pixels outside it.
    LabelTTF* label = LabelTTF::create("WWWWWWWWWWWW", "Arial", 20, {60, 30}, TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    label->setAnchorPoint({0, 0});
    label->setPosition(20, 20);
    draw(label, {100, 70});
    int inside = 0, outside = 0;
    for (int row = 0; row < renderer.height(); ++row) {
        for (int x = 0; x < renderer.width(); ++x) {
            const bool lit = renderer.pixel(x, row).r > 0;
            // Turns the row into a y counted from the bottom, to match the label's position: row
            // 69 of a frame 70 high is y 0. The box then spans 20 to 80 across and 20 to 50 up.
            const int y = renderer.height() - 1 - row;
            const bool inBox = x >= 20 && x < 80 && y >= 20 && y < 50;
            (inBox ? inside : outside) += lit;
        }
    }
    EXPECT_GT(inside, 200);  // a line of twelve W, condensed into the box
    EXPECT_EQ(outside, 0);
}

TEST_F(CairoRendererTest, ABadCommandDrawsNothingButNeverStopsTheFrame) {
    // cairo stops drawing for good after an invalid string or matrix: none may reach it.
    Node* root = Node::create();
    // Not valid UTF-8: the bytes ff and fe can't occur in it at all, and c3 announces a following
    // byte that is missing.
    root->addChild(LabelTTF::create("bad \xff\xfe text\xc3", "Arial", 12));
    Sprite* flat = spriteAt("render/quad_16x16.png", {4, 4});
    // A scale of 0 in one direction gives a matrix that can't be inverted, which cairo treats as
    // an error.
    flat->setScaleY(0);
    root->addChild(flat);
    Sprite* lost = spriteAt("render/quad_16x16.png", {4, 4});
    // A position that is not a number passes through the node's transform into the matrix.
    lost->setPositionX(std::nanf(""));
    root->addChild(lost);
    Sprite* flatStencil = Sprite::create("render/white_8x8.png");
    // The stencil's matrix collapses as well, which tests the clipping path separately from the
    // drawing of pictures.
    flatStencil->setScale(0);
    ClippingNode* clip = ClippingNode::create(flatStencil);
    clip->addChild(LayerColor::create({0, 255, 0, 255}, 32, 32));
    root->addChild(clip);
    // Added last and covering the whole frame, so it comes out red just when the renderer still
    // draws after all the bad commands.
    root->addChild(LayerColor::create({255, 0, 0, 255}, 32, 32));
    draw(root, {32, 32});
    EXPECT_COLOUR(at(16, 16), kRed);
}

TEST_F(CairoRendererTest, AListWithUnpairedBracketsIsRefused) {
    engine::LogCapture logs;
    DrawList broken;
    // Fills the list by hand, to get a StencilBegin with nothing that closes it.
    broken.reset({8, 8});
    broken.add(StencilBegin{});
    // Would turn the sampled pixel white if it were drawn; black shows that the list is refused as
    // a whole, not up to its bad bracket.
    broken.add(DrawRect{{8, 8}, AffineTransform::identity(), colors::white, 1});
    renderer.render(broken);
    // A repeated bad list must not repeat the log line.
    renderer.render(broken);
    EXPECT_COLOUR(renderer.pixel(4, 4), kBlack);
    EXPECT_EQ(logs.count("unpaired"), 1);
}

TEST_F(CairoRendererTest, WritesTheFrameAsPng) {
    draw(LayerColor::create({10, 200, 30, 255}, 8, 8), {8, 8});
    const std::string path = pictureDir() + "/frame.png";
    ASSERT_TRUE(renderer.writePng(path));
    // Reads the file back with cairo itself, so the check does not depend on the engine's own
    // picture loading.
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 8);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(read));
    // Cairo keeps a pixel as one 32-bit number with red above green above blue, so 10, 200, 30
    // reads as 0x0ac81e. The mask drops the top byte, which carries alpha or nothing depending on
    // the surface's format.
    EXPECT_EQ(p & 0xffffffu, 0x0ac81eu);
    cairo_surface_destroy(read);
    ::unlink(path.c_str());

    engine::LogCapture logs;
    // The folder does not exist: writing has to answer false and leave a log line, and it does not
    // create the folder.
    EXPECT_FALSE(renderer.writePng(pictureDir() + "/no/such/folder/frame.png"));
    EXPECT_TRUE(logs.contains("cannot write"));
}

}  // namespace
