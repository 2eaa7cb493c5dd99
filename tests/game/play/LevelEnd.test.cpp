// The level end: the decision of win or loss, the bonus phase, what is stored, the screen that
// follows and the continue.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/ui/LabelAtlas.h"
#include "kpx_Random.h"
#include "kpx_Reborn.h"

namespace {

using kpxtest::collect;
using kpxtest::level;
using kpxtest::moves;
using kpxtest::seconds;
using kpxtest::threeByThree;

class LevelEnd : public kpxtest::PlayTest {
protected:
    int specialsOnBoard() const {
        int n = 0;
        for (int r = 0; r < board_->getRows(); ++r)
            for (int c = 0; c < board_->getCols(); ++c)
                if (const kpx_Obj* obj = board_->getObj(r, c)) n += obj->getObjSkillType() != SKILL_NONE;
        return n;
    }
    // Loses level `number` (no goal reachable) by spending its only move.
    void loseLevel(int number) {
        play(threeByThree(), moves(1), number);
        startPlay();
        game->GameMove();
        ASSERT_TRUE(runUntilScreen());
    }
};

TEST_F(LevelEnd, GoalsMetOnTheLastMoveWinAndStoreTheResult) {
    progress()->SetLevelStarNum(4, 3);  // an earlier, better attempt
    progress()->SetLevelHighScore(4, 5000);
    progress()->SetUnlockLevel(2);
    play(threeByThree(), collect(1, R"({"A": 3})"));
    startPlay();
    swap(0, 1, 1, 1);
    EXPECT_EQ(hud->getMovesLeft(), 0);
    EXPECT_TRUE(hud->isOutOfLimit());
    ASSERT_TRUE(runUntilScreen());
    EXPECT_EQ(openScreen(), "win");
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kWinTag)->getZOrder(), kpx_Scene::kResultZOrder);
    EXPECT_EQ(played("targetComplete"), 1);
    EXPECT_EQ(hud->getBonusCount(), 0);  // no moves left to convert
    EXPECT_TRUE(progress()->getisGameFinished());
    EXPECT_EQ(progress()->GetEndGameState(), 1);
    EXPECT_EQ(progress()->GetLevelScore(4), hud->getScore());
    EXPECT_EQ(progress()->GetLevelStarNum(4), 0);  // this attempt's stars, though fewer
    EXPECT_EQ(progress()->GetLevelHighScore(4), 5000);
    EXPECT_EQ(progress()->GetUnlockLevel(), 4);
    EXPECT_EQ(progress()->getLevelLoseTimes(4), 0);
    EXPECT_TRUE(isPaused(game));
    EXPECT_TRUE(isPaused(hud));
}

// The last move clears a column of B; the two pieces above it fall next to two A and line up
// the goal.
TEST_F(LevelEnd, GoalsMetByTheCascadeAfterTheLastMoveWin) {
    play(level({"XXX", "XXX", "XXX", "XXX", "XXX"}, {"ACD", "CDC", "BCD", "BAA", "DBC"}), collect(1, R"({"A": 3})"));
    startPlay();
    swap(4, 0, 4, 1);
    EXPECT_EQ(hud->getMovesLeft(), 0);
    ASSERT_TRUE(runUntilScreen());
    EXPECT_EQ(openScreen(), "win");
    EXPECT_GE(hud->getObjGoalIcons().front()->gettargetNowNum2(), 3);
}

// The loss check sees a quiet board with the goals unmet, then waits before it gives up: what
// arrives meanwhile (the last pieces of a cascade, reported late) still wins.
TEST_F(LevelEnd, TheLossCheckWaitsAndLooksAtTheGoalsAgain) {
    play(level({"XXXXX", "XXXXX"}, {"AABAA", "CDADC"}), collect(1, R"({"A": 3})"));
    startPlay();
    game->GameMove();
    frames(21);  // 0.35 s: past the next check, within its wait
    EXPECT_TRUE(openScreen().empty());
    for (int col : {0, 1, 3}) game->RemoveObj(board_->getObj(0, col));
    ASSERT_TRUE(runUntilScreen());
    EXPECT_EQ(openScreen(), "win");
}

struct BonusCase {
    kpxtest::Objective goal;
    int converted;
};

// Leftover moves convert one piece each, leftover seconds one per five (per three for three or
// four); each conversion is worth 300 and makes a line blast.
TEST_F(LevelEnd, TheBonusPhaseTurnsWhatIsLeftIntoLineBlasts) {
    const std::vector<std::string> pieces(8, "@@@@@@@@");
    const std::vector<std::string> tiles(8, "XXXXXXXX");
    for (const BonusCase& c : {BonusCase{moves(12), 12}, BonusCase{seconds(14), 2}, BonusCase{seconds(4), 1},
                               BonusCase{seconds(2), 0}}) {
        SCOPED_TRACE(std::to_string(c.goal.limitKind) + ":" + std::to_string(c.goal.limit));
        engine::Audio::instance().clearRequests();
        play(level(tiles, pieces), c.goal);
        startPlay();
        const int before = hud->getScore();
        hud->Completed();  // the goals are met with the whole limit left
        EXPECT_FALSE(director().getTouchDispatcher().isRegistered(game));
        if (c.converted > 0) {
            ASSERT_TRUE(host->runUntil([&] { return hud->getBonusCount() > 0; }, 200));
            EXPECT_EQ(hud->getBonusCount(), c.converted);
            ASSERT_TRUE(host->runUntil([&] { return hud->getBonusFlights() == 0; }, 600));
            EXPECT_EQ(hud->getScore(), before + 300 * c.converted);
            EXPECT_EQ(specialsOnBoard(), c.converted) << kinds(board_);
        }
        ASSERT_TRUE(runUntilScreen(6000)) << kinds(board_);
        EXPECT_EQ(openScreen(), "win");
        EXPECT_EQ(hud->getCounterText(), "0");
        EXPECT_EQ(specialsOnBoard(), 0);  // every blast has gone off
        if (c.converted == 0) {
            EXPECT_EQ(hud->getScore(), before);
        }
        EXPECT_EQ(played("shock") > 0, c.converted > 0);
        game->removeFromParent();
    }
}

TEST_F(LevelEnd, TheRatingLayerFollowsAWinFromTheRatingLevelOn) {
    play(threeByThree(), collect(1, R"({"A": 3})"), 6);
    startPlay();
    swap(0, 1, 1, 1);
    ASSERT_TRUE(runUntilScreen());
    EXPECT_EQ(openScreen(), "rate-win");
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kRateTag)->getZOrder(), kpx_Scene::kResultZOrder);

    hud->toWinlayer();  // the rating layer closes
    EXPECT_EQ(screenAt(kpx_Scene::kWinTag), "win");
}

TEST_F(LevelEnd, TheLoseScreenDecisionTable) {
    using Screen = kpx_GameLayer::LoseScreen;
    struct Case {
        bool video;
        bool rated;
        int level;
        int percent;
        Screen screen;
    };
    const Case cases[] = {
        {true, false, 4, 0, Screen::Reborn},        {true, false, 4, 89, Screen::Reborn},
        {true, false, 4, 90, Screen::RateContinue}, {true, false, 4, 99, Screen::RateContinue},
        {true, true, 4, 99, Screen::Reborn},        {true, false, 3, 99, Screen::Reborn},
        {false, true, 9, 0, Screen::Reborn},        {false, false, 3, 0, Screen::Reborn},
        {false, false, 4, 0, Screen::RateContinue}, {false, false, 4, 95, Screen::RateContinue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kpx_GameLayer::loseScreenFor(c.video, c.rated, c.level, c.percent), c.screen)
            << c.video << c.rated << " level " << c.level << " draw " << c.percent;
}

// Without a Java side no reward video is ever ready.
TEST_F(LevelEnd, ALossStoresItAndOffersTheContinueOrTheRatingLayer) {
    struct Case {
        int level;
        bool rated;
        const char* screen;
    };
    for (const Case& c : {Case{3, false, "reborn"}, Case{4, false, "rate-continue"}, Case{4, true, "reborn"}}) {
        SCOPED_TRACE(c.level);
        store().setBoolForKey(kpx_keys::HAVE_RATE, c.rated);
        engine::HeadlessHost::seed(7);
        loseLevel(c.level);
        EXPECT_EQ(openScreen(), c.screen);
        const int tag = std::string(c.screen) == "reborn" ? kpx_Scene::kRebornTag : kpx_Scene::kRateTag;
        const int z = std::string(c.screen) == "reborn" ? kpx_Scene::kRebornZOrder : kpx_Scene::kResultZOrder;
        EXPECT_EQ(game->getChildByTag(tag)->getZOrder(), z);
        EXPECT_TRUE(progress()->getisGameFinished());
        EXPECT_EQ(progress()->GetEndGameState(), 2);
        EXPECT_EQ(progress()->GetLevelScore(c.level), hud->getScore());
        EXPECT_EQ(progress()->getLevelLoseTimes(c.level), 1);
        EXPECT_EQ(progress()->GetLevelStarNum(c.level), 0);
        EXPECT_TRUE(isPaused(hud));
        game->removeFromParent();
        progress()->setLevelLoseTimes(c.level, 0);
    }
}

TEST_F(LevelEnd, TheLoseCountStopsAtNine) {
    for (const auto& [stored, after] : {std::pair{0, 1}, std::pair{8, 9}, std::pair{9, 9}}) {
        progress()->setLevelLoseTimes(4, stored);
        loseLevel(4);
        EXPECT_EQ(progress()->getLevelLoseTimes(4), after) << stored;
        game->removeFromParent();
    }
}

// A continue gives three moves or five seconds and play goes on; the next loss shows the lose
// screen.
TEST_F(LevelEnd, ASecondLossAfterAContinueShowsTheLoseScreen) {
    for (const kpxtest::Objective& goal : {moves(1), seconds(1)}) {
        SCOPED_TRACE(goal.limitKind);
        play(threeByThree(), goal, 3);
        startPlay();
        goal.limitKind == 1 ? game->GameMove() : swap(0, 1, 1, 1);
        ASSERT_TRUE(runUntilScreen());
        ASSERT_EQ(openScreen(), "reborn");

        // What the continue offer does when the player takes it.
        store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, 1);
        game->removeChildByTag(kpx_Scene::kRebornTag);
        hud->GameResurrection();
        EXPECT_EQ(goal.limitKind == 1 ? hud->getMovesLeft() : hud->getTimeLeft(), goal.limitKind == 1 ? 3 : 5);
        EXPECT_EQ(hud->getCounterText(), goal.limitKind == 1 ? "3" : "5");
        EXPECT_FALSE(hud->isOutOfLimit());
        EXPECT_FALSE(progress()->getisGameFinished());
        EXPECT_EQ(progress()->GetEndGameState(), 1);
        EXPECT_TRUE(store().getBoolForKey(kpx_keys::CAN_WATCH_VIDEO, false));
        EXPECT_TRUE(director().getTouchDispatcher().isRegistered(game));
        EXPECT_FALSE(isPaused(hud));

        if (goal.limitKind == 1)
            for (int i = 0; i < 3; ++i) game->GameMove();
        ASSERT_TRUE(runUntilScreen());
        EXPECT_EQ(openScreen(), "lose");
        EXPECT_EQ(game->getChildByTag(kpx_Scene::kLoseTag)->getZOrder(), kpx_Scene::kResultZOrder);
        EXPECT_EQ(progress()->getLevelLoseTimes(3), 2);
        game->removeFromParent();
        progress()->setLevelLoseTimes(3, 0);
        store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, 0);
    }
}

// A board that no reshuffle gives a move (in line mode: where no path can be drawn) cannot go
// on: the level is lost, with its moves or seconds left, and straight to the lose screen (more of
// them would not help). A board that the reshuffle mends, or with a path, plays on.
TEST_F(LevelEnd, ADeadBoardThatNoReshuffleMendsIsLostAtOnce) {
    const struct {
        std::vector<std::string> pieces;
        int removeType;
        kpxtest::Objective goal;
        const char* screen;
    } cases[] = {
        {{"ABC", "DEF", "ABC"}, 0, moves(20), "lose"},
        {{"ABC", "DEF", "ABC"}, 0, seconds(600), "lose"},
        {{"AAB", "BWC", "ABC"}, 0, moves(20), ""},
        {{"ABC", "DEF", "ABC"}, 1, moves(20), "lose"},
        {{"ABC", "DAF", "ECA"}, 1, moves(20), ""},  // a diagonal path of three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces[0] + c.pieces[1] + c.pieces[2] + " mode " + std::to_string(c.removeType));
        kpxtest::LevelText board = level({"XXX", "XXX", "XXX"}, c.pieces);
        board.removeType = c.removeType;
        play(board, c.goal, 3);
        startPlay();
        frames(600);
        EXPECT_EQ(openScreen(), c.screen) << kinds(board_);
        if (c.goal.limitKind == 1) {
            EXPECT_EQ(hud->getMovesLeft(), 20);
        }
        if (*c.screen) {
            EXPECT_EQ(progress()->GetEndGameState(), 2);
            EXPECT_EQ(progress()->getLevelLoseTimes(3), 1);
        }
        game->removeFromParent();
        progress()->setLevelLoseTimes(3, 0);
    }
}

// A booster can still change a dead board while the loss waits: play then goes on, and the board
// is looked at again.
TEST_F(LevelEnd, ADeadBoardChangedWhileTheLossWaitsPlaysOn) {
    const std::vector<std::string> pieces = {"ABC", "DEF", "ABC"};
    play(level({"XXX", "XXX", "XXX"}, pieces), moves(20), 3);
    startPlay();
    ASSERT_TRUE(host->runUntil([this] { return hud->isScheduled("GameLose"); }, 600));
    board_->getObj(0, 0)->RemoveGameObj();  // what a hammer leaves: the cell refills
    ASSERT_TRUE(host->runUntil([this] { return !hud->isScheduled("GameLose"); }, 60));
    frames(1);
    EXPECT_EQ(openScreen(), "");
    EXPECT_FALSE(progress()->getisGameFinished());
    EXPECT_TRUE(hud->isScheduled("CheckGameState"));
    EXPECT_EQ(hud->getMovesLeft(), 20);
}

TEST_F(LevelEnd, AnOpenContinueOfferIsAskedToShowTheCoinsAgain) {
    loseLevel(3);
    auto* offer = dynamic_cast<kpx_Reborn*>(game->getChildByTag(kpx_Scene::kRebornTag));
    ASSERT_NE(offer, nullptr);
    auto* coins = dynamic_cast<engine::ui::LabelAtlas*>(offer->getTouchGroup()->getWidgetByName("AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr);
    store().setIntegerForKey(kpx_keys::USER_GOLD, 37);
    hud->refreshGold();
    EXPECT_EQ(coins->getText(), "37");
}

}  // namespace
