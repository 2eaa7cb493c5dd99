// The frame's first walk of the board (is anything moving, is anything being removed) is taken
// from the last one while the state stamp stands where it found nothing moving. Over whole bot
// runs (swaps, specials, boosters), every walk passed over is also made: none may find a piece
// moving or a removal started or ended. The reshuffle, whose shrink starts with no piece changing
// cell, is tried in tests/game/match/Stalemate.test.cpp. Once a tile goal is met, the HUD's walk
// of the tiles is left out while nothing has changed since a walk that put no tile back: over
// runs of levels with tile goals, every walk left out is made as well, and none may find a tile
// to put back.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "kpx_GameLayer.h"
#include "kpx_MoveMode.h"

namespace {

class QuietBoardWalks : public kpxtest::GameTest {
protected:
    void TearDown() override {
        kpx_MoveMode::setVerifyQuietScans(false);
        kpx_GameLayer::setVerifyQuietTileWalks(false);
        kpxtest::GameTest::TearDown();
    }
};

TEST_F(QuietBoardWalks, AWalkPassedOverWouldHaveFoundTheBoardAsItWas) {
    kpx_MoveMode::setVerifyQuietScans(true);
    for (bool boosters : {false, true}) play(boosters ? 9 : 1, boosters ? 12 : 8, 4, boosters);
    EXPECT_GT(kpx_MoveMode::stillWalkChecks().verified, 10000);
    EXPECT_EQ(kpx_MoveMode::stillWalkChecks().mismatches, 0);
}

TEST_F(QuietBoardWalks, ATileWalkLeftOutWouldHavePutNoTileBack) {
    kpx_GameLayer::setVerifyQuietTileWalks(true);
    play(16, 40, 4);
    EXPECT_GT(kpx_GameLayer::quietTileWalkChecks().verified, 1000);
    EXPECT_EQ(kpx_GameLayer::quietTileWalkChecks().mismatches, 0);
}

// The dead-board check takes the board as busy as the frame's first walk found it. The count of
// marked pieces covers every piece, also those off the board, which later levels have: there a
// count above zero must not be taken for a busy board.
TEST_F(QuietBoardWalks, ADeadBoardCheckLeftOutWouldHaveFoundTheBoardAsBusyAsItWas) {
    kpx_MoveMode::setVerifyQuietScans(true);
    play(16, 40, 1);
    for (const kpx_SkipCheck* check : {&kpx_MoveMode::restWalkChecks(), &kpx_MoveMode::stillWalkChecks()}) {
        EXPECT_GT(check->verified, 10000);
        EXPECT_EQ(check->mismatches, 0);
    }
}

}  // namespace
