// Reference pictures of the game as a player sees it: the shipped content and the generated
// pictures, a first run with a fixed seed, the game scene of a shipped level. They guard the
// board's mask and frame around holes, the HUD with the opening goal panel, and a cascade with
// its removals and goal flights. The references are the frames reduced four times (180 x 320);
// after an intended change of the look, run with KPX_UPDATE_GOLDENS=1, look at the pictures
// under tests/resources/render/game/ and commit them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/FrameCapture.h"
#include "engine/services/FileUtils.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_Obj.h"
#include "kpx_RemoveLogic.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"
#include "support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;

constexpr kpxtest::GoldenTolerance kScreenTolerance{10, 180 * 320 / 100, 4};  // 1 % of the pixels

class GameGoldens : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kpx-goldens-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dataDir = pattern;
        m_searchPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::getenv("KPX_RESOURCES"), KPX_PICTURES_DIR});
    }
    void TearDown() override {
        m_capture.reset();
        m_app.reset();
        engine::Director::instance().reset();
        m_host.reset();
        engine::FileUtils::instance().setSearchPaths(m_searchPaths);
        fs::remove_all(m_dataDir);
    }

    // Launches as on a device (a first run) and opens the game scene of `level`.
    void openLevel(int level) {
        engine::HeadlessOptions options;
        options.seed = 7;
        options.dataDir = m_dataDir;
        m_host = std::make_unique<engine::HeadlessHost>(options);
        m_capture = std::make_unique<engine::FrameCapture>();
        m_app = std::make_unique<AppDelegate>();
        ASSERT_EQ(m_app->run(), 0);
        kpx_UserData::sharedUserData()->CurrentLevel = level;
        engine::Director::instance().replaceScene(kpx_Scene::scene());
        m_host->step();
        m_game = dynamic_cast<kpx_Scene*>(
            engine::Director::instance().getRunningScene()->getChildByTag(kpx_Scene::kSceneTag));
        ASSERT_NE(m_game, nullptr);
    }
    // Runs until the opening goal panel has gone and the board takes a swap.
    void startPlay() {
        kpx_GameLayer* hud = m_game->getHUD();
        ASSERT_TRUE(m_host->runUntil([hud] { return !hud->getChildByTag(kpx_GameLayer::kTargetPanelTag); }, 600));
        m_host->runFrames(30);
    }
    const engine::CairoRenderer& frame() { return m_capture->frame(); }

    // A swap of two neighbours that lines up three or more pieces with `key`, or none.
    std::optional<std::pair<kpx_Obj*, kpx_Obj*>> swapLiningUp(const std::string& key) const {
        kpx_Atlas* board = m_game->getBoard();
        auto keyAt = [board](int row, int col, std::pair<int, int> a, std::pair<int, int> b) -> std::string {
            // The key that stands at (row, col) once the pieces at a and b have changed places.
            if (std::make_pair(row, col) == a) std::tie(row, col) = b;
            else if (std::make_pair(row, col) == b) std::tie(row, col) = a;
            kpx_Obj* obj = board->getObj(row, col);
            return obj ? obj->getRecord().Key : "";
        };
        auto linesUp = [&](std::pair<int, int> cell, std::pair<int, int> a, std::pair<int, int> b) {
            if (keyAt(cell.first, cell.second, a, b) != key) return false;
            for (auto [dr, dc] : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
                int run = 1;
                for (int s = 1; keyAt(cell.first + dr * s, cell.second + dc * s, a, b) == key; ++s) ++run;
                for (int s = 1; keyAt(cell.first - dr * s, cell.second - dc * s, a, b) == key; ++s) ++run;
                if (run >= 3) return true;
            }
            return false;
        };
        for (int row = 0; row < board->getRows(); ++row) {
            for (int col = 0; col < board->getCols(); ++col) {
                for (auto [dr, dc] : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
                    const std::pair<int, int> a{row, col}, b{row + dr, col + dc};
                    kpx_Obj* first = board->getObj(a.first, a.second);
                    kpx_Obj* second = board->getObj(b.first, b.second);
                    if (!first || !second || !board->getLogic()->isCanMove(first) ||
                        !board->getLogic()->isCanMove(second))
                        continue;
                    if (linesUp(a, a, b) || linesUp(b, a, b)) return std::make_pair(first, second);
                }
            }
        }
        return std::nullopt;
    }
    // Drags a finger from one piece's centre to the other's.
    void drag(kpx_Obj* from, kpx_Obj* to) {
        kpx_Atlas* board = m_game->getBoard();
        m_host->drag(board->convertToWorldSpace(from->getPosition()), board->convertToWorldSpace(to->getPosition()));
    }

    std::unique_ptr<engine::HeadlessHost> m_host;
    std::unique_ptr<engine::FrameCapture> m_capture;
    std::unique_ptr<AppDelegate> m_app;
    kpx_Scene* m_game = nullptr;

private:
    std::string m_dataDir;
    std::vector<std::string> m_searchPaths;
};

// Level 6: a score level whose board has holes in its corners; the frame runs around them.
TEST_F(GameGoldens, ABoardWithHolesShowsItsFrameAndHidesWhatLiesOutside) {
    openLevel(6);
    startPlay();
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/board-with-holes", kScreenTolerance));
}

// Level 2 at its start: the HUD with the moves and the goals, the opening goal panel resting.
TEST_F(GameGoldens, TheHudAtLevelStartShowsTheOpeningGoalPanel) {
    openLevel(2);
    m_host->runFrames(70);
    ASSERT_NE(m_game->getHUD()->getChildByTag(kpx_GameLayer::kTargetPanelTag), nullptr);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/hud-at-start", kScreenTolerance));
}

// Level 2 mid-cascade: a line of goal pieces removed, copies flying to their goal icon.
TEST_F(GameGoldens, ACascadeShowsRemovalsAndGoalFlights) {
    openLevel(2);
    startPlay();
    const auto swap = swapLiningUp("C");
    ASSERT_TRUE(swap.has_value());
    drag(swap->first, swap->second);
    m_host->runFrames(24);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/cascade-with-flights", kScreenTolerance));
}

}  // namespace
