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
#include <vector>

#include "AppDelegate.h"
#include "bot/BoardKeys.h"
#include "bot/Bot.h"
#include "bot/Finger.h"
#include "bot/Swaps.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/FrameCapture.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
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
        engine::FileUtils::instance().setSearchPaths({std::getenv("KPX_RESOURCES"), KPX_GENERATED_RESOURCES});
    }
    void TearDown() override {
        m_capture.reset();
        m_app.reset();
        engine::Director::instance().reset();
        m_host.reset();
        engine::FileUtils::instance().setSearchPaths(m_searchPaths);
        fs::remove_all(m_dataDir);
    }

    // Launches as on a device (a first run) with a screen of `device` pixels and opens the game
    // scene of `level`.
    void openLevel(int level, engine::Size device = {720, 1280}) {
        engine::HeadlessOptions options;
        options.seed = 7;
        options.dataDir = m_dataDir;
        options.frameSize = device;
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

    // The first legal swap (in the bot's cell order) that lines up three or more pieces with `key`.
    std::optional<kpxbot::SwapOutcome> swapLiningUp(const std::string& key) const {
        const kpxbot::BoardKeys keys = kpxbot::BoardKeys::read(*m_game->getBoard());
        for (const kpxbot::SwapOutcome& swap : kpxbot::legalSwaps(keys)) {
            // Runs 0 and 1 go through the dragged piece, now at `to`; 2 and 3 through the other.
            const std::string dragged = keys.piece(swap.from)->key;
            const std::string other = keys.piece(swap.to)->key;
            for (size_t i = 0; i < swap.runs.size(); ++i)
                if (swap.runs[i].size() >= 3 && (i < 2 ? dragged : other) == key) return swap;
        }
        return std::nullopt;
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
    kpxbot::Finger finger(*m_host);
    kpxbot::Bot::perform(*m_game->getBoard(), *swap, finger);
    m_host->runFrames(24);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/cascade-with-flights", kScreenTolerance));
}

// The game screen of level 2 at play on other screen shapes: a tall phone (19.5:9) and a 4:3
// tablet. The board and the HUD keep their places in design units; what the taller or wider
// screen adds is background.
struct ScreenShape {
    const char* golden;
    engine::Size device;
    int shrink;
};

class GameGoldensOnScreens : public GameGoldens, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(GameGoldensOnScreens, TheGameScreenFitsTheScreen) {
    const ScreenShape& shape = GetParam();
    openLevel(2, shape.device);
    startPlay();
    // The HUD's plate reaches the top of the screen and ends above the board's top row.
    kpx_Atlas* board = m_game->getBoard();
    const float boardTop = board->convertToWorldSpace(board->positionOfItem(0, 0)).y + board->getCellSize() / 2;
    const engine::ui::Widget* plate = engine::ui::findWidgetByName(m_game->getHUD(), "game_top_bg");
    ASSERT_NE(plate, nullptr);
    const engine::Rect plateBox = plate->boundingBox();
    const float plateBottom = plate->getParent()->convertToWorldSpace(plateBox.origin).y;
    const float plateTop = plate->getParent()->convertToWorldSpace(plateBox.origin + engine::Vec2(0, plateBox.size.height)).y;
    EXPECT_LE(boardTop, plateBottom);
    EXPECT_NEAR(plateTop, engine::Director::instance().getVisibleSize().height, 1.0f);
    const int pixels = static_cast<int>(shape.device.width * shape.device.height) / (shape.shrink * shape.shrink);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), shape.golden, {10, pixels / 100, shape.shrink}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameGoldensOnScreens,
                         ::testing::Values(ScreenShape{"game/tall-phone-1080x2340", {1080, 2340}, 6},
                                           ScreenShape{"game/tablet-1536x2048", {1536, 2048}, 8}),
                         [](const ::testing::TestParamInfo<ScreenShape>& shapeInfo) {
                             return std::string(shapeInfo.param.device.width > 1200 ? "tablet" : "tallPhone");
                         });

}  // namespace
