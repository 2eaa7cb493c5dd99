/*
 * Checks a capture object that hooks into drawing, counts the frames built since it was created,
 * and gives the last one as pixels or as a PNG file. The first test changes the scene after a
 * frame to tell the stored picture from a newly drawn one; the second checks that the hook goes
 * away with its object.
 */
#include "engine/render/software/FrameCapture.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/RenderFixture.h"

namespace {

using namespace engine;

class FrameCaptureTest : public kpxtest::RenderTest {};

TEST_F(FrameCaptureTest, CapturesTheLastFrameOfTheRunningScene) {
    FrameCapture capture;
    const CairoRenderer& before = capture.frame();
    EXPECT_EQ(before.width(), 720);  // no frame yet: black, of the visible size
    EXPECT_EQ(before.pixel(10, 10), (Color4B{0, 0, 0, 255}));

    LayerColor* layer = LayerColor::create({0, 0, 255, 255}, 100, 100);
    scene->addChild(layer);
    frames(2);
    EXPECT_EQ(capture.framesBuilt(), 2u);
    layer->setColor({255, 0, 0});  // after the frame: not in the picture
    const std::string path = pictureDir() + "/capture.png";
    ASSERT_TRUE(capture.capture(path));

    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 720);
    EXPECT_EQ(cairo_image_surface_get_height(picture), 1280);
    cairo_surface_destroy(picture);
    ::unlink(path.c_str());
    // Picture rows count down from the top, while the layer sits at the bottom left. Row 1230 of
    // 1280 is about 50 units above the bottom edge, inside the 100 x 100 layer.
    EXPECT_EQ(capture.frame().pixel(50, 1230), (Color4B{0, 0, 255, 255}));

    // Draws the scene as it is now without running a frame, so the red set earlier appears at
    // last.
    capture.drawNow();
    EXPECT_EQ(capture.frame().pixel(50, 1230), (Color4B{255, 0, 0, 255}));
}

TEST_F(FrameCaptureTest, GoingAwayRemovesTheDrawHook) {
    auto capture = std::make_unique<FrameCapture>();
    frames(1);
    EXPECT_EQ(capture->framesBuilt(), 1u);
    capture.reset();
    frames(2);  // a hook left behind would reach the freed capture (the sanitizer build sees it)
    FrameCapture next;
    frames(1);
    EXPECT_EQ(next.framesBuilt(), 1u);
}

}  // namespace
