// Gravity and refill through the frame loop: straight falls, pieces entering as a column,
// diagonal slides past pieces that hold, cells fed from the side, receiving overlays, holes,
// readiness and the fall speed. Cells are 80 points and the visible height 1280, so at "speed"
// 4 a piece falls 1280 points per second (one cell in 1/16 s).

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Action.h"

#include "MatchFixture.h"

namespace {

using kpxtest::level;

// Each test builds a small board from rows of letters, keeps pointers to the pieces of interest,
// steps the frame loop and then asks the atlas which piece holds which cell. A piece belongs to
// its target cell from the frame its fall starts, so one frame is enough to check the destination,
// while the running move action tells how long the fall will take. Tests about the resting board
// step on until the pieces have landed.
class Gravity : public kpxtest::MatchTest {
protected:
    // Reads the duration from the action tagged as the move. A piece with no such action, or one
    // that is not timed, gives -1, which no expected fall time can equal.
    static float fallTime(const kpx_Obj* obj) {
        const auto* move = dynamic_cast<const engine::FiniteTimeAction*>(obj->getActionByTag(kpx_RemoveLogic::kMoveTag));
        return move ? move->getDuration() : -1;
    }
};

// D rests on row 5 and rows 2 to 4 are empty, so B goes from row 1 to 4 and A from row 0 to 3.
// That frees rows 0 to 2 for three new pieces. All five travel three cells: 240 / 1280 = 0.1875 s.
TEST_F(Gravity, PiecesFallToTheNearestGapsAndNewPiecesEnterAsAColumnArrivingTogether) {
    kpxtest::MatchAtlas* atlas = build(level({"X", "X", "X", "X", "X", "X"}, {"A", "B", ".", ".", ".", "D"}));
    kpx_Obj* a = atlas->getObj(0, 0);
    kpx_Obj* b = atlas->getObj(1, 0);
    frames(1);
    EXPECT_EQ(atlas->getObj(3, 0), a);
    EXPECT_EQ(atlas->getObj(4, 0), b);
    EXPECT_EQ(a->getRow(), 3);
    const float cell = atlas->getCellSize();
    for (int r = 0; r < 3; ++r) {
        kpx_Obj* fresh = atlas->getObj(r, 0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->getIsMoveing());
        // Started 3 - r cells above the top row: three cells to go, like every other piece.
        EXPECT_FLOAT_EQ(fallTime(fresh), 3 * cell / 1280);
    }
    EXPECT_FLOAT_EQ(fallTime(a), 3 * cell / 1280);
    EXPECT_FLOAT_EQ(fallTime(b), 3 * cell / 1280);

    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "drop1") > 0; }, 30));
    // A, B and the three new pieces; D never moved, so it makes no sound.
    EXPECT_EQ(countSounds(sounds, "drop1"), 5);  // all in the same frame
    for (int r = 0; r < 6; ++r) {
        ASSERT_NE(atlas->getObj(r, 0), nullptr);
        EXPECT_FALSE(atlas->getObj(r, 0)->getIsMoveing());
    }
    expectAtCentres(atlas);
}

TEST_F(Gravity, APieceThatCannotFallHoldsItsColumnAndTheCellBelowIsFedDiagonally) {
    kpxtest::MatchAtlas* atlas = build(level({"XXX", "XXX", "XXX"}, {"ABC", "DWE", "B.D"}));
    kpx_Obj* crate = atlas->getObj(1, 1);
    kpx_Obj* left = atlas->getObj(1, 0);
    kpx_Obj* right = atlas->getObj(1, 2);
    frames(1);
    kpx_Obj* fed = atlas->getObj(2, 1);
    ASSERT_TRUE(fed == left || fed == right) << kinds(atlas);  // either side, 50 / 50
    EXPECT_EQ(atlas->getObj(1, 1), crate);
    // A diagonal slide takes the time of one straight cell, 80 / 1280 s, although its path is
    // longer.
    EXPECT_FLOAT_EQ(fallTime(fed), atlas->getCellSize() / 1280);
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "xiediao") > 0; }, 20));
    // The slide leaves a gap beside the crate, which the column above must fill before the board
    // is full again.
    ASSERT_TRUE(host->runUntil([&] { return kinds(atlas).find('.') == std::string::npos; }, 60)) << kinds(atlas);
    EXPECT_EQ(atlas->getObj(1, 1), crate);
    EXPECT_EQ(crate->getPosition(), atlas->positionOfItem(1, 1));
}

TEST_F(Gravity, ACellCutOffAboveIsFedFromTheSideAtTheFirstRowASourceCanReach) {
    // Holes above the pieces beside the crate: no slide reaches (1, 1); (2, 1) is fed from row 1.
    kpxtest::MatchAtlas* atlas =
        build(level({"OXO", "XXX", "XXX"}, {".W.", "A.B", "C.D"}));
    kpx_Obj* left = atlas->getObj(1, 0);
    kpx_Obj* right = atlas->getObj(1, 2);
    frames(1);
    kpx_Obj* fed = atlas->getObj(2, 1);
    ASSERT_TRUE(fed == left || fed == right) << kinds(atlas);
    frames(20);
    EXPECT_EQ(atlas->getObj(1, 1), nullptr) << kinds(atlas);  // no source ever reaches it
    EXPECT_NE(atlas->getObj(1, 0), nullptr) << kinds(atlas);  // refilled through the hole
    EXPECT_NE(atlas->getObj(1, 2), nullptr) << kinds(atlas);
    EXPECT_EQ(atlas->getObj(0, 0), nullptr);
}

// Without the overlay on row 1, A would fall to row 2, just above B. Row 2 stays empty because the
// overlay keeps A from feeding it, while row 0 is refilled from above.
TEST_F(Gravity, AReceivingOverlayTakesAFallingPieceAndHoldsItThere) {
    kpxtest::MatchAtlas* atlas = build(level({"X", "X", "X", "X"}, {"A", ".", ".", "B"}, {".", "R", ".", "."}));
    kpx_Obj* a = atlas->getObj(0, 0);
    frames(20);
    EXPECT_EQ(atlas->getObj(1, 0), a);
    EXPECT_EQ(a->getPosition(), atlas->positionOfItem(1, 0));
    EXPECT_EQ(atlas->getObj(2, 0), nullptr) << kinds(atlas);
    EXPECT_NE(atlas->getObj(0, 0), nullptr);
}

TEST_F(Gravity, AHoleNeverTakesAPieceButPiecesFallThroughIt) {
    kpxtest::MatchAtlas* atlas = build(level({"X", "O", "X"}, {"A", ".", "."}));
    kpx_Obj* a = atlas->getObj(0, 0);
    frames(1);
    EXPECT_EQ(atlas->getObj(2, 0), a);
    // The hole counts as distance: two cells, 160 / 1280 = 0.125 s.
    EXPECT_FLOAT_EQ(fallTime(a), 2 * atlas->getCellSize() / 1280);
    frames(20);
    EXPECT_EQ(atlas->getObj(1, 0), nullptr);
    EXPECT_NE(atlas->getObj(0, 0), nullptr);
    EXPECT_EQ(a->getPosition(), atlas->positionOfItem(2, 0));
}

TEST_F(Gravity, WaitsWhileAnythingIsRemovedOrMarkedAndSweepsAlternately) {
    kpxtest::MatchAtlas* atlas = build(level({"XX", "XJ"}, {"AB", ".C"}));
    kpx_flopLogic* flop = atlas->getFlop();
    kpx_Obj* a = atlas->getObj(0, 0);
    // Calls the fall check directly, with no frame in between, so the flags set below are the only
    // thing that changes from one call to the next.
    const auto fallsNow = [&] {
        flop->CheckMove();
        return atlas->getObj(1, 0) == a;
    };
    atlas->getObj(0, 1)->setIsNeedRemove(true);
    EXPECT_FALSE(fallsNow());
    // Each flag is cleared before the next is set, so every refusal is down to one flag alone.
    atlas->getObj(0, 1)->setIsNeedRemove(false);
    atlas->getObj(1, 1)->setIsRemoveing(true);
    EXPECT_FALSE(fallsNow());
    atlas->getObj(1, 1)->setIsRemoveing(false);
    atlas->getGrid(1, 1)->setIsRemoveing(true);
    EXPECT_FALSE(fallsNow());
    atlas->getGrid(1, 1)->setIsRemoveing(false);

    // The three refused checks have not flipped the direction; a sweep that runs does, whether it
    // comes from CheckMove or fillVacancies.
    EXPECT_TRUE(flop->getSweepLeftToRight());
    EXPECT_TRUE(fallsNow());
    EXPECT_FALSE(flop->getSweepLeftToRight());
    flop->fillVacancies();
    EXPECT_TRUE(flop->getSweepLeftToRight());
}

TEST_F(Gravity, TheFallSpeedFollowsTheConfiguredSpeed) {
    std::filesystem::create_directories(m_scratch / "kpx_Doc_CSV");
    std::ofstream(m_scratch / "kpx_Doc_CSV" / "kpxconfig.csv") << "Key,Value,Price\nspeed,2,\n";
    // Drops the shared configuration so that the next use reads the file just written; this has to
    // come before the board is built.
    delete kpx_ConfigData::SharedConfigData();
    kpxtest::MatchAtlas* atlas = build(level({"X", "X"}, {"A", "."}));
    EXPECT_FLOAT_EQ(atlas->getFlop()->getFallFactor(), 2);
    frames(1);
    // A lower setting falls faster: speed 2 gives factor 2, so a cell takes 80 / 2560 = 1/32 s.
    EXPECT_FLOAT_EQ(fallTime(atlas->getObj(1, 0)), atlas->getCellSize() / (1280 * 2));
}

}  // namespace
