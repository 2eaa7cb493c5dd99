/*
 * Checks where the loading layer leads, how long it holds the screen and how its pictures are laid
 * out. Routing is tested as a plain table of flags and levels. The scene tests set the current
 * level, start the layer in a new scene and step frames around its 1.5 second wait. The layout
 * test reads the picture files with cairo and sets their visible pixels against world positions
 * taken from the live sprites.
 */
#include "MenuFixture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "kpx_Scene.h"
#include "support/Probe.h"
#include "support/ScreenShapes.h"

namespace kpxtest {
namespace {

struct RouteCase {
    int level;
    bool showGameOrLevel, showGiftLayer;
    bool toGame;
};

class LoadingRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(LoadingRoute, LeadsToTheGameOrToTheLevelMap) {
    const RouteCase& c = GetParam();
    EXPECT_EQ(kpx_loadingLayer::goesToGame(c.level, c.showGameOrLevel, c.showGiftLayer), c.toGame);
}

// showGameOrLevel alone is enough at levels 5 and 6. showGiftLayer alone leads to the game at
// levels 1 and 5 but not at 9, and with both flags off the map follows.
INSTANTIATE_TEST_SUITE_P(
    Flags, LoadingRoute,
    ::testing::Values(RouteCase{6, true, false, true}, RouteCase{6, true, true, true}, RouteCase{9, false, true, false},
                      RouteCase{6, false, false, false}, RouteCase{5, true, false, true},
                      RouteCase{5, false, true, true}, RouteCase{1, false, true, true},
                      RouteCase{5, false, false, false}));

class LoadingLayerTest : public MenuTest {
protected:
    // Returns null when the layer is not on the running scene after one frame. That frame already
    // counts towards the wait.
    kpx_loadingLayer* startLoading(int level) {
        user()->CurrentLevel = level;
        kpx_loadingLayer::runInNewScene();
        frames(1);
        return runningChild<kpx_loadingLayer>();
    }
};

TEST_F(LoadingLayerTest, WaitsOneAndAHalfSecondsEatingTouchesAndKeysThenShowsTheMap) {
    kpx_ConfigData::isShowGameOrLevel = false;
    kpx_loadingLayer* loading = startLoading(3);
    ASSERT_NE(loading, nullptr);
    Journal below;
    ProbeLayer* probe = ProbeLayer::create(&below, "below");
    probe->setTouchEnabled(true);
    running()->addChild(probe);
    host->tap({360, 640});
    host->pressBack();
    host->pressMenu();
    frames(83);  // 1.45 s in all
    EXPECT_EQ(runningChild<kpx_loadingLayer>(), loading);
    EXPECT_EQ(std::count(below.begin(), below.end(), "below:began"), 0) << "the layer eats every touch";

    // Six frames at 60 a second are 0.1 s, so the two checks stand at 1.45 s and 1.55 s, on either
    // side of the switch.
    frames(6);
    EXPECT_NE(runningChild<kpx_LevelScene>(), nullptr);
    EXPECT_EQ(kpx_SoundController::m_bgmId, 101);
    EXPECT_EQ(umeng::MobClickRecord::count("startLevel"), 0);
}

TEST_F(LoadingLayerTest, EndsInTheGameSceneOfTheCurrentLevel) {
    kpx_Welcome::create();  // loads the tables, as the launch does
    kpx_ConfigData::isShowGameOrLevel = true;
    startLoading(2);
    frames(95);
    auto* game = dynamic_cast<kpx_Scene*>(running()->getChildByTag(kpx_Scene::kSceneTag));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevel(), 2);
    const auto& calls = umeng::MobClickRecord::calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), umeng::MobClickCall{"startLevel", {"2"}}), 1);
}

// A picture's pixels more than a quarter opaque, as (x, row from the top) in picture pixels.
std::vector<engine::Vec2> inkOf(const std::string& picture) {
    const std::string path = engine::FileUtils::instance().fullPathForFilename(picture);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    std::vector<engine::Vec2> ink;
    // Cairo reports a failed load through the surface's status, not a null pointer. The empty
    // result then fails the caller's assertions instead of letting the geometry pass on no pixels.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return ink;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < cairo_image_surface_get_height(surface.get()); ++row)
        for (int x = 0; x < cairo_image_surface_get_width(surface.get()); ++x) {
            uint32_t p;
            // A row may be padded, so it is found by stride, not width. The pixel is a
            // native-endian 32-bit word with alpha in its top byte.
            std::memcpy(&p, data + row * stride + x * 4, 4);
            if ((p >> 24) > 64) ink.push_back({static_cast<float>(x), static_cast<float>(row)});
        }
    return ink;
}

// Depth first, the root before its children; the first sprite whose texture path matches exactly
// wins, and null means none.
const engine::Sprite* spriteShowing(const engine::Node* root, const std::string& picture) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(root))
        if (sprite->getTexture() && sprite->getTexture()->getPath() == picture) return sprite;
    for (const engine::Node* child : root->getChildren())
        if (const engine::Sprite* found = spriteShowing(child, picture)) return found;
    return nullptr;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base.
class LoadingOnScreens : public LoadingLayerTest, public ::testing::WithParamInterface<ScreenShape> {};

// On every screen shape the spinner and the caption keep their proportions while the background
// stretches, and however it turns, the spinner's dots stay clear of the "Loading..." caption.
TEST_P(LoadingOnScreens, TheTurningSpinnerKeepsItsShapeAndStaysClearOfTheCaption) {
    GetParam().use();
    kpx_loadingLayer* loading = startLoading(3);
    ASSERT_NE(loading, nullptr);
    const engine::Sprite* spinner = spriteShowing(loading, "UI/kpxother/kpx_load_imge.png");
    const engine::Sprite* caption = spriteShowing(loading, "UI/kpxother/kpx_loading.png");
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(caption, nullptr);
    const std::vector<engine::Vec2> dots = inkOf("UI/kpxother/kpx_load_imge.png");
    const std::vector<engine::Vec2> letters = inkOf("UI/kpxother/kpx_loading.png");
    ASSERT_FALSE(dots.empty());
    ASSERT_FALSE(letters.empty());

    const engine::Size turning = spinner->getContentSize();
    const engine::Vec2 middle(turning.width / 2, turning.height / 2);
    // The farthest dot sweeps a circle that holds every angle, so one measurement covers the whole
    // turn. In a 100 by 100 picture, pixel (99, 50) has its centre at (99.5, 50.5) and gives a
    // reach of about 49.5.
    float reach = 0;
    for (const engine::Vec2& dot : dots) reach = std::max(reach, (dot + engine::Vec2(0.5f, 0.5f)).distance(middle));
    const engine::Vec2 centre = spinner->convertToWorldSpace(middle);
    const float scale = spinner->convertToWorldSpace(middle + engine::Vec2(0, 1)).distance(centre);
    const float spinnerBottom = centre.y - reach * scale;

    // Rows count down but node y counts up: with a height of 40 and first ink in row 6, the top
    // edge is at y 34.
    float firstRow = caption->getContentSize().height;
    for (const engine::Vec2& letter : letters) firstRow = std::min(firstRow, letter.y);
    const float captionTop = caption->convertToWorldSpace({0, caption->getContentSize().height - firstRow}).y;
    EXPECT_GE(spinnerBottom - captionTop, 4) << "spinner down to " << spinnerBottom << ", caption up to " << captionTop;

    // Both checks are needed: at 45 degrees a 2 by 1 stretch leaves the axes equally long, but no
    // longer at right angles. The 40 frames end before the wait does, while the layer still holds
    // the sprites.
    for (const engine::Sprite* sprite : {spinner, caption}) {
        frames(20);  // a quarter turn on
        const engine::Vec2 o = sprite->convertToWorldSpace({0, 0});
        const engine::Vec2 x = sprite->convertToWorldSpace({1, 0}) - o, y = sprite->convertToWorldSpace({0, 1}) - o;
        EXPECT_NEAR(x.length(), y.length(), 0.001) << sprite->getTexture()->getPath();
        EXPECT_NEAR(x.x * y.x + x.y * y.y, 0, 0.001) << "sheared: " << sprite->getTexture()->getPath();
    }
}

// The shape names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, LoadingOnScreens, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace kpxtest
