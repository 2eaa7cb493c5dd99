#include "MenuFixture.h"

#include <algorithm>

#include "kpx_Scene.h"
#include "support/Probe.h"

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

INSTANTIATE_TEST_SUITE_P(
    Flags, LoadingRoute,
    ::testing::Values(RouteCase{6, true, false, true}, RouteCase{6, true, true, true}, RouteCase{9, false, true, false},
                      RouteCase{6, false, false, false}, RouteCase{5, true, false, true},
                      RouteCase{5, false, true, true}, RouteCase{1, false, true, true},
                      RouteCase{5, false, false, false}));

class LoadingLayerTest : public MenuTest {
protected:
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

}  // namespace
}  // namespace kpxtest
