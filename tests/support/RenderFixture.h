#pragma once
// Shared by the drawing tests: the headless engine fixture with small test pictures, drawn by code
// into a temporary folder on the search path (named "render/<file>"), and helpers that build a
// draw list from a node and render it into a small frame.
//
// Pictures (straight RGBA, exact values so that expected colours are exact):
//   render/quad_16x16.png      quarters: top left red, top right green, bottom left blue, bottom right white
//   render/ramp_64x8.png       white whose alpha rises left to right: column x has alpha 4x + 2
//   render/half_16x16.png      left half opaque white, right half fully transparent
//   render/frame_24x24.png     nine-slice: 8-pixel corners red, edges green, centre blue
//   render/glyphs_40x10.png    five 8 x 10 glyphs for '0'..'4': red, green, blue, yellow, cyan
//   render/white_8x8.png       opaque white
//   render/glyphs.fnt          bitmap font on the glyph strip, line height 12: '0' is glyph 0
//                              (offset (1, 0), advance 10), '1' is the top 8 rows of glyph 1
//                              (offset (0, 2), advance 9)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneVisitor.h"
#include "engine/render/software/CairoRenderer.h"
#include "support/EngineFixture.h"

namespace kpxtest {

class RenderTest : public EngineTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Builds the list of `root` (placed by its own transform) for a frame of `size` points.
    const engine::DrawList& build(engine::Node* root, engine::Size size = {128, 128});
    // Builds and renders it.
    const engine::CairoRenderer& draw(engine::Node* root, engine::Size size = {128, 128});
    // The last frame's pixel under a design point (origin at the frame's lower left, y up).
    engine::Color4B at(float x, float y) const;
    std::vector<std::string> kindsOfList() const;

    static const std::string& pictureDir() { return s_dir; }

    engine::SceneVisitor visitor;
    engine::DrawList list;
    engine::CairoRenderer renderer;

private:
    static std::string s_dir;
    std::vector<std::string> m_savedPaths;
};

::testing::AssertionResult colourNear(engine::Color4B actual, engine::Color4B expected, int tolerance = 2);

}  // namespace kpxtest

#define EXPECT_COLOUR(actual, ...) EXPECT_TRUE(::kpxtest::colourNear((actual), __VA_ARGS__))
