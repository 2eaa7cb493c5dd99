/*
 * Checks how the match logic collects runs of one colour and which play mode a board gets. The run
 * tests call `getColChain` and `getRowChain` on a fixed board without stepping a frame, so its
 * ready-made runs stay in place. The factory tests go from the level's remove type through the
 * board to the class of its logic object.
 */
#include "kpx_MoveMode.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "kpx_LineMode.h"

namespace {

using kpxtest::level;

class Runs : public kpxtest::BoardTest {
protected:
    // The cells of a run as "row,col" in list order.
    static std::string cells(const kpx_RemoveLogic::ObjList& run) {
        std::string text;
        for (const kpx_Obj* obj : run) text += std::to_string(obj->getRow()) + "," + std::to_string(obj->getCol()) + " ";
        return text;
    }
};

TEST_F(Runs, GoFromThePieceTowardsTheStartThenTheEndAndStopAtAnotherColourAGapOrARemoval) {
    kpxtest::RecordingAtlas* atlas =
        buildBoard(level({"XXXXX", "XXXXX", "XXXXX"}, {"AAAAB", "CAWDE", "DA.DC"}));
    ASSERT_EQ(atlas->getRemoveType(), REMOVE_MOVE);
    kpx_RemoveLogic* logic = atlas->getLogic();
    ASSERT_NE(logic, nullptr);
    // `getColChain` walks along the row, changing the column, and `getRowChain` below walks along
    // the column; the lambda names give the direction on the screen.
    const auto across = [&](int r, int c) {
        kpx_RemoveLogic::ObjList run;
        logic->getColChain(atlas->getObj(r, c), run);
        return cells(run);
    };
    const auto down = [&](int r, int c) {
        kpx_RemoveLogic::ObjList run;
        logic->getRowChain(atlas->getObj(r, c), run);
        return cells(run);
    };
    // Starts with the piece itself, goes left to the edge, then right until the B at (0, 4).
    EXPECT_EQ(across(0, 2), "0,2 0,1 0,0 0,3 ");
    EXPECT_EQ(down(0, 1), "0,1 1,1 2,1 ");
    // The A above at (0, 3) ends the run at once, so only the D below is added.
    EXPECT_EQ(down(1, 3), "1,3 2,3 ");
    EXPECT_EQ(down(0, 2), "0,2 ");          // the crate below matches nothing
    EXPECT_EQ(across(1, 2), "1,2 ");        // a crate is a run of one
    atlas->getObj(0, 0)->setIsRemoveing(true);
    // A piece being removed ends the run on its side without touching the other: (0, 0) drops out
    // and (0, 3) stays.
    EXPECT_EQ(across(0, 2), "0,2 0,1 0,3 ");
    atlas->getObj(0, 2)->setIgnoreCheck(true);
    // A start piece that is left out of checks still lists itself but gathers no neighbours.
    EXPECT_EQ(across(0, 2), "0,2 ");

    kpx_RemoveLogic::ObjList run;
    logic->getColChain(nullptr, run);
    EXPECT_TRUE(run.empty());
}

struct FactoryCase {
    int removeType;  // 0: the level file does not say
    bool lineMode;
};

class Factory : public kpxtest::BoardTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(Factory, TheBoardBuildsThePlayModeItsLevelAsksFor) {
    kpxtest::LevelText text = level({"XX"}, {"AB"});
    text.removeType = GetParam().removeType;
    kpxtest::RecordingAtlas* atlas = buildBoard(text);
    EXPECT_EQ(atlas->getRemoveType(), GetParam().lineMode ? REMOVE_LINE : REMOVE_MOVE);
    EXPECT_EQ(dynamic_cast<kpx_LineMode*>(atlas->getLogic()) != nullptr, GetParam().lineMode);
    EXPECT_EQ(dynamic_cast<kpx_MoveMode*>(atlas->getLogic()) != nullptr, !GetParam().lineMode);
}

// Just the value 1 selects line mode; a missing or unknown value such as 7 falls back to move
// mode.
INSTANTIATE_TEST_SUITE_P(Modes, Factory, ::testing::Values(FactoryCase{0, false}, FactoryCase{2, false},
                                                           FactoryCase{1, true}, FactoryCase{7, false}));

// The fallback is made before the factory is called. The factory itself answers an unknown type
// with null and a log line, so a direct caller has to check the result.
TEST_F(Runs, TheFactoryRefusesAnUnknownPlayMode) {
    kpxtest::RecordingAtlas* atlas = buildBoard(level({"XX"}, {"AB"}));
    engine::LogCapture log;
    EXPECT_EQ(kpx_RemoveLogic::create(static_cast<RemoveType>(3), atlas), nullptr);
    EXPECT_EQ(log.count("not available"), 1);
}

}  // namespace
