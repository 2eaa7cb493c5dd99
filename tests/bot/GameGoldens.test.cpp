// Reference pictures of the game as a player sees it: the shipped content and the generated
// pictures, a first run with a fixed seed, the game scene of a shipped level. They guard the
// board's mask and frame around holes, the HUD with the opening goal panel, a cascade with its
// removals and goal flights, the two kinds of tutorial step: a board step (dim with its
// cut-outs, finger, hint panel with pictures, skip button) and a tap step (dark overlay with the
// highlighted area, its arrow and the text panel), and a path drawn on a line-mode board. The
// references are the frames reduced four times (180 x 320);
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
#include "bot/Paths.h"
#include "bot/Swaps.h"
#include "bot/Screens.h"
#include "bot/Tutorial.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/FrameCapture.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_LevelData.h"
#include "kpx_Scene.h"
#include "kpx_TutorialManager.h"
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

    // The tutorial's pages tapped through, up to its first board step (or its end).
    void tapThroughPages() {
        kpxbot::Finger finger(*m_host);
        for (int taps = 0; taps < 20; ++taps) {
            const kpxbot::TutorialView view = kpxbot::tutorialOn(*m_game);
            if (!view.panel) break;
            finger.tap(kpxbot::centreOf(kpxbot::screenRect(*view.panel)));
            m_host->runFrames(5);
        }
        ASSERT_EQ(kpxbot::tutorialOn(*m_game).overlay, nullptr);
    }

    // The tutorial left as a player in a hurry would: its pages tapped through, its board step
    // skipped, so the picture shows the level in play.
    void skipTutorial() {
        tapThroughPages();
        if (const engine::Node* skip = kpxbot::tutorialOn(*m_game).skip) {
            kpxbot::Finger(*m_host).tap(kpxbot::centreOf(kpxbot::screenRect(*skip)));
            m_host->runFrames(30);
        }
        ASSERT_TRUE(kpx_TutorialManager::getInstance()->isTutorialEnd());
    }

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
    tapThroughPages();
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/board-with-holes", kScreenTolerance));
}

// Level 9 at its start: the HUD with the moves and the goals, the opening goal panel resting.
TEST_F(GameGoldens, TheHudAtLevelStartShowsTheOpeningGoalPanel) {
    openLevel(9);
    m_host->runFrames(70);
    ASSERT_NE(m_game->getHUD()->getChildByTag(kpx_GameLayer::kTargetPanelTag), nullptr);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/hud-at-start", kScreenTolerance));
}

// Level 9 mid-cascade: its placed line of four beside a row of double crates removed, the
// crates hit, copies flying to their goal icon.
TEST_F(GameGoldens, ACascadeShowsRemovalsAndGoalFlights) {
    openLevel(9);
    startPlay();
    tapThroughPages();
    const auto swap = swapLiningUp("D");
    ASSERT_TRUE(swap.has_value());
    kpxbot::Finger finger(*m_host);
    kpxbot::Bot::perform(*m_game->getBoard(), *swap, finger);
    m_host->runFrames(24);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/cascade-with-flights", kScreenTolerance));
}

// Level 1 at its start: the first swap shown on the dimmed board, the finger on its way.
TEST_F(GameGoldens, ATutorialBoardStepDimsAllButItsCellsAndShowsTheSwap) {
    openLevel(1);
    startPlay();
    ASSERT_NE(kpxbot::tutorialOn(*m_game).finger, nullptr);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/tutorial-board-step", kScreenTolerance));
}

// Level 10 at its start: the clock's counter cut out of the dark overlay, its arrow and its text.
TEST_F(GameGoldens, ATutorialTapStepHighlightsItsAreaWithArrowAndText) {
    openLevel(10);
    startPlay();
    ASSERT_NE(kpxbot::tutorialOn(*m_game).overlay, nullptr);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/tutorial-tap-step", kScreenTolerance));
}

// Level 16 (line mode): the bot's path held down before the release, its pieces selected and a
// flowing segment on each step.
TEST_F(GameGoldens, APathBeingDrawnShowsItsSegments) {
    openLevel(16);
    startPlay();
    skipTutorial();
    const kpx_Atlas& board = *m_game->getBoard();
    const kpxbot::Path path = kpxbot::bestPath(kpxbot::BoardKeys::read(board), {});
    ASSERT_GE(path.size(), 4u);
    kpxbot::Finger finger(*m_host);
    finger.inject(engine::TouchPhase::Began, kpxbot::Bot::screenPoint(board, path[0]));
    for (size_t i = 1; i < path.size(); ++i) {
        m_host->step();
        finger.inject(engine::TouchPhase::Moved, kpxbot::Bot::screenPoint(board, path[i]));
    }
    m_host->runFrames(10);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), "game/path-being-drawn", kScreenTolerance));
    finger.inject(engine::TouchPhase::Ended, kpxbot::Bot::screenPoint(board, path.back()));
    m_host->step();
    EXPECT_EQ(m_game->getHUD()->getMovesLeft(), kpx_LevelData::getInstance()->m_levelCondition - 1);
}

// A booster dragged half-way: its picture under the finger, the pieces it would hit highlighted.
// Level 6's top row has holes at both ends; level 2's bottle aims at a colour.
struct BoosterDrag {
    int level;
    int kind;
    kpxbot::Cell cell;
    const char* golden;
};
void PrintTo(const BoosterDrag& c, std::ostream* os) { *os << c.golden; }

class BoosterGoldens : public GameGoldens, public ::testing::WithParamInterface<BoosterDrag> {};

TEST_P(BoosterGoldens, ABoosterDraggedOverTheBoardHighlightsWhatItWouldHit) {
    openLevel(GetParam().level);
    startPlay();
    skipTutorial();
    engine::Rect button;
    int count = 0;
    ASSERT_TRUE(kpxbot::boosterButton({kpxbot::Screen::Game, m_game}, GetParam().kind, button, count));
    m_host->touchDown(kpxbot::centreOf(button));
    m_host->step();
    m_host->touchMove(kpxbot::Bot::screenPoint(*m_game->getBoard(), GetParam().cell));
    m_host->runFrames(3);
    EXPECT_NE(m_game->getBoard()->getDragSprite(), nullptr);
    EXPECT_TRUE(kpxtest::matchesGolden(frame(), GetParam().golden, kScreenTolerance));
}

INSTANTIATE_TEST_SUITE_P(Drags, BoosterGoldens,
                         ::testing::Values(BoosterDrag{6, 2, {0, 2}, "game/shovel-over-a-row-with-holes"},
                                           BoosterDrag{2, 4, {4, 4}, "game/bottle-over-a-colour"}),
                         [](const auto& named) { return named.param.kind == 2 ? "shovel" : "bottle"; });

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
    skipTutorial();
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
