// From the launch to a level's board, as a player's finger goes: welcome screen, play, level map,
// level 1, loading layer, game scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "kpx_Atlas.h"
#include "kpx_LevelData.h"
#include "kpx_LevelScene.h"
#include "kpx_Menu.h"
#include "kpx_Scene.h"
#include "kpx_Welcome.h"
#include "kpx_loadingLayer.h"

#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/TouchGroup.h"

namespace {

// Starts the game through its AppDelegate on a headless host, with a new data directory for each
// test, so that no stored progress carries over. The app is created inside the test, once the host
// exists, and TearDown takes the two down in a fixed order.
class MenuScenario : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kpx-menu-scenario-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dataDir = pattern;
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        // KPX_RESOURCES has to be set in the environment, since a std::string can't be built from
        // a null pointer.
        engine::FileUtils::instance().setSearchPaths({std::getenv("KPX_RESOURCES"), KPX_PICTURES_DIR});
        engine::HeadlessOptions options;
        options.dataDir = m_dataDir;
        m_host = std::make_unique<engine::HeadlessHost>(options);
    }
    void TearDown() override {
        m_host.reset();  // ends the running scene before the game's singletons go
        m_app.reset();
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        std::filesystem::remove_all(m_dataDir);
    }

    template <class T>
    T* onScreen() const {
        // Looks at the direct children of the running scene alone and takes the first of type T;
        // null means that no such screen is up at the moment.
        for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    void tap(const engine::Node* node) { m_host->tap(node->getParent()->convertToWorldSpace(node->getPosition())); }

    std::string m_dataDir;
    std::vector<std::string> m_previousPaths;
    std::unique_ptr<engine::HeadlessHost> m_host;
    std::unique_ptr<AppDelegate> m_app;
};

TEST_F(MenuScenario, FromTheLaunchThroughTheMenusToTheBoardOfLevelOne) {
    m_app = std::make_unique<AppDelegate>();
    ASSERT_EQ(m_app->run(), 0);
    m_host->runFrames(60);
    kpx_Welcome* welcome = onScreen<kpx_Welcome>();
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(welcome->getUILayer(), nullptr);

    tap(welcome->getUILayer()->getWidgetByName("btn_play"));
    // The number caps the wait: the predicate is tried again as frames pass, so the map may come
    // up sooner, but a later arrival fails the test.
    ASSERT_TRUE(m_host->runUntil([&] { return onScreen<kpx_LevelScene>() != nullptr; }, 30));
    kpx_LevelScene* map = onScreen<kpx_LevelScene>();
    m_host->runFrames(5);

    tap(map->getLevelButton(1));
    ASSERT_TRUE(m_host->runUntil([&] { return onScreen<kpx_loadingLayer>() != nullptr; }, 5));
    ASSERT_TRUE(m_host->runUntil([&] { return onScreen<kpx_Scene>() != nullptr; }, 95));

    kpx_Scene* game = onScreen<kpx_Scene>();
    EXPECT_EQ(game->getTag(), kpx_Scene::kSceneTag);
    EXPECT_EQ(game->getLevel(), 1);
    ASSERT_NE(game->getBoard(), nullptr);
    // The view size counts cells, not points: its width has to equal the board's columns and its
    // height the board's rows.
    const engine::Size board = kpx_LevelData::getInstance()->GetViewSize();
    EXPECT_EQ(game->getBoard()->getCols(), static_cast<int>(board.width));
    EXPECT_EQ(game->getBoard()->getRows(), static_cast<int>(board.height));
    m_host->runFrames(30);
    // The pointer is compared, not just the type, so a second game scene put up within these 30
    // frames would fail too.
    EXPECT_EQ(onScreen<kpx_Scene>(), game);
}

}  // namespace
