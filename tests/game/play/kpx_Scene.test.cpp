// The game scene through the real frame loop: the opening panel, touch routing and its refusals,
// the back key, the pause and a shipped level played to its end.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "kpx_MoveMode.h"
#include "kpx_TutorialManager.h"

namespace {

using kpxtest::level;
using kpxtest::moves;
using kpxtest::threeByThree;

class GameScene : public kpxtest::PlayTest {};

TEST_F(GameScene, PlayStartsWhenTheOpeningPanelHasLeftAfterAboutTwoSeconds) {
    play(threeByThree(), moves(5));
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    frames(10);
    EXPECT_FALSE(touches.isRegistered(game));
    swap(0, 1, 1, 1);  // not delivered
    EXPECT_EQ(hud->getMovesLeft(), 5);
    EXPECT_EQ(board_->getObj(0, 1)->getRecord().Key, "B");

    frames(110);  // 2.0 s in: the panel is still leaving
    EXPECT_NE(hud->getChildByTag(kpx_GameLayer::kTargetPanelTag), nullptr);
    EXPECT_EQ(played("showTarget"), 1);
    frames(15);  // 2.25 s
    EXPECT_EQ(hud->getChildByTag(kpx_GameLayer::kTargetPanelTag), nullptr);
    EXPECT_EQ(played("showTargetClose"), 1);
    EXPECT_TRUE(touches.isRegistered(game));
    EXPECT_TRUE(director().getKeypadDispatcher().isRegistered(game));

    swap(0, 1, 1, 1);
    EXPECT_EQ(hud->getMovesLeft(), 4);
    EXPECT_EQ(hud->getCounterText(), "4");
}

TEST_F(GameScene, TouchesAreRefusedWithNothingLeftOrWhileTheBoosterDialogIsOpen) {
    play(threeByThree(), moves(1));
    startPlay();
    engine::Touch touch(0, board_->positionOfItem(2, 2));
    frames(60);  // the board settles and takes touches
    EXPECT_TRUE(game->ccTouchBegan(&touch));
    game->ccTouchEnded(&touch);

    engine::Node* dialog = engine::Node::create();
    game->addChild(dialog, kpx_Scene::kItemDialogZOrder, kpx_Scene::kItemDialogTag);
    EXPECT_FALSE(game->ccTouchBegan(&touch));
    dialog->removeFromParent();

    swap(0, 1, 1, 1);  // the last move
    ASSERT_EQ(hud->getMovesLeft(), 0);
    frames(60);
    EXPECT_FALSE(game->ccTouchBegan(&touch));
}

// The seconds of a clock piece are no moves: once the moves are spent the board takes no swap
// and the counter stays at 0.
TEST_F(GameScene, AClockPieceInAMovesLevelGivesNoSwapAfterTheLastMove) {
    // Swapping (2, 4) with (2, 5) lines up three D in column 4, away from the first line.
    play(level({"XXXXXX", "XXXXXX", "XXXXXX"}, {"ABACDE", "CtDEDC", "DCEDED"}), moves(1));
    startPlay();
    swap(0, 1, 1, 1);  // the last move; the clock piece goes with the line
    ASSERT_EQ(hud->getMovesLeft(), 0);
    auto* mode = dynamic_cast<kpx_MoveMode*>(board_->getLogic());
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(host->runUntil([&] { return hud->getTimeLeft() > 0 && !hud->isMove() && mode->getCanTouch(); }, 120))
        << "the clock piece granted its seconds and the board came to rest";

    int row, col, toRow, toCol;
    ASSERT_TRUE(findSwap(row, col, toRow, toCol));
    const kpx_Obj* before = board_->getObj(row, col);
    swap(row, col, toRow, toCol);
    frames(1);
    EXPECT_EQ(board_->getObj(row, col), before) << "a swap was taken";
    EXPECT_EQ(hud->getMovesLeft(), 0);
    EXPECT_EQ(hud->getCounterText(), "0");
}

// Open modal screens keep the back key to themselves; during play it opens the pause screen.
TEST_F(GameScene, TheBackKeyPausesOnlyWhenNoModalScreenIsOpen) {
    for (int tag : {kpx_Scene::kRebornTag, kpx_Scene::kWinTag, kpx_Scene::kLoseTag, kpx_Scene::kPauseTag,
                    kpx_Scene::kItemDialogTag, kpx_Scene::kRateTag}) {
        SCOPED_TRACE(tag);
        play(threeByThree(), moves(5));
        startPlay();
        engine::Node* open = engine::Node::create();
        game->addChild(open, 500, tag);
        host->pressBack();
        frames(1);
        EXPECT_EQ(game->getChildByTag(tag), open);
        EXPECT_TRUE(screenAt(kpx_Scene::kPauseTag).empty());
        EXPECT_FALSE(isPaused(game));
        game->removeFromParent();
    }

    play(threeByThree(), moves(5));
    startPlay();
    host->pressBack();
    frames(1);
    EXPECT_EQ(screenAt(kpx_Scene::kPauseTag), "pause");
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kPauseTag)->getZOrder(), kpx_Scene::kPauseZOrder);
    EXPECT_EQ(played("btnClick"), 1);
    EXPECT_TRUE(isPaused(game));
    EXPECT_TRUE(isPaused(hud));
    EXPECT_TRUE(isPaused(board_->getLogic()));
    EXPECT_EQ(progress()->GetEndGameState(), 1);
    EXPECT_EQ(kpx_MyArmaturePool::SharedArmaturePool()->getGridRemoveCount(), 9u);

    game->removeChildByTag(kpx_Scene::kPauseTag);
    game->resumeGame();
    EXPECT_FALSE(isPaused(game));
    EXPECT_FALSE(isPaused(hud));
    EXPECT_FALSE(isPaused(board_->getLogic()));
    swap(0, 1, 1, 1);
    EXPECT_EQ(hud->getMovesLeft(), 4);
}

TEST_F(GameScene, ThePauseIsRefusedWhileATutorialRunsOrItsOverlayIsUp) {
    play(threeByThree(), moves(5), 905);  // level 905 has a tutorial in the test resources
    startPlay();
    EXPECT_TRUE(kpx_TutorialManager::getInstance()->getIsTutorial());
    EXPECT_FALSE(kpx_TutorialManager::getInstance()->isPauseTrue());
    host->pressBack();
    frames(1);
    EXPECT_TRUE(openScreen().empty());
    EXPECT_FALSE(isPaused(game));
    game->removeFromParent();

    play(threeByThree(), moves(5));
    startPlay();
    EXPECT_FALSE(kpx_TutorialManager::getInstance()->getIsTutorial());
    EXPECT_TRUE(kpx_TutorialManager::getInstance()->isPauseTrue());
    game->addChild(engine::Node::create(), 2000, kpx_Scene::kTutorialOverlayTag);
    game->onPause();
    EXPECT_TRUE(openScreen().empty());
}

// The HUD's pause button sits in a touch group above the board and opens the pause during play
// only: not while the opening panel shows, nor once the goals are met.
TEST_F(GameScene, ThePauseButtonPausesOnlyDuringPlay) {
    play(threeByThree(), moves(5));
    const engine::Vec2 button = engine::ui::findWidgetByName(hud, "btn_paused")->getWorldPosition();
    frames(30);
    host->tap(button);
    frames(1);
    EXPECT_TRUE(openScreen().empty());

    startPlay();
    host->tap(button);
    frames(1);
    EXPECT_EQ(openScreen(), "pause");
    game->removeChildByTag(kpx_Scene::kPauseTag);
    game->resumeGame();

    hud->Completed();
    host->tap(button);
    frames(1);
    EXPECT_TRUE(openScreen().empty());
}

// The shipped level 1 with the shipped tables, as the level map opens it, played by taking the
// first swap that lines up three until a result screen opens.
TEST_F(GameScene, ShippedLevelOnePlaysThroughToAResult) {
    engine::FileUtils::instance().setSearchPaths({kpxtest::shippedResources(), KPX_PICTURES_DIR});
    freshSingletons();
    loadTables();
    kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
    progress()->CurrentLevel = 1;
    director().replaceScene(kpx_Scene::scene());
    frames(1);
    game = dynamic_cast<kpx_Scene*>(director().getRunningScene()->getChildByTag(kpx_Scene::kSceneTag));
    ASSERT_NE(game, nullptr);
    hud = game->getHUD();
    board_ = game->getBoard();
    EXPECT_EQ(engine::Audio::instance().backgroundMusicPath(), "music/bgm2.wav");
    startPlay();

    const int limit = hud->getMovesLeft();
    int swaps = 0;
    const auto over = [&] { return !openScreen().empty() || progress()->getisGameCompleted(); };
    while (!over() && swaps < 100) {
        int r = 0, c = 0, toRow = 0, toCol = 0, quietFrames = 0;
        ASSERT_TRUE(host->runUntil(
            [&] {
                quietFrames = isQuiet(board_) ? quietFrames + 1 : 0;
                return over() || (quietFrames >= 3 && findSwap(r, c, toRow, toCol));
            },
            1200));
        if (over()) break;
        const int before = hud->getMovesLeft();
        swap(r, c, toRow, toCol);
        if (over()) break;  // the goal was met while the finger moved
        ASSERT_EQ(hud->getMovesLeft(), before - 1) << kinds(board_);
        ++swaps;
    }
    ASSERT_TRUE(runUntilScreen()) << "after " << swaps << " swaps";
    EXPECT_LE(swaps, limit);
    const std::string result = openScreen();
    EXPECT_TRUE(result == "win" || result == "reborn") << result;  // level 1: no rating layer
    EXPECT_EQ(progress()->GetLevelScore(1), hud->getScore());
}

}  // namespace
