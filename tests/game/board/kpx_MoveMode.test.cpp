#include "kpx_MoveMode.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"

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
    EXPECT_EQ(across(0, 2), "0,2 0,1 0,0 0,3 ");
    EXPECT_EQ(down(0, 1), "0,1 1,1 2,1 ");
    EXPECT_EQ(down(1, 3), "1,3 2,3 ");
    EXPECT_EQ(down(0, 2), "0,2 ");          // the crate below matches nothing
    EXPECT_EQ(across(1, 2), "1,2 ");        // a crate is a run of one
    atlas->getObj(0, 0)->setIsRemoveing(true);
    EXPECT_EQ(across(0, 2), "0,2 0,1 0,3 ");
    atlas->getObj(0, 2)->setIgnoreCheck(true);
    EXPECT_EQ(across(0, 2), "0,2 ");

    kpx_RemoveLogic::ObjList run;
    logic->getColChain(nullptr, run);
    EXPECT_TRUE(run.empty());
}

TEST_F(Runs, TheFactoryBuildsSwapModeOnly) {
    kpxtest::RecordingAtlas* atlas = buildBoard(level({"XX"}, {"AB"}));
    EXPECT_NE(dynamic_cast<kpx_MoveMode*>(atlas->getLogic()), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(kpx_RemoveLogic::create(REMOVE_LINE, atlas), nullptr);
    EXPECT_EQ(log.count("not available"), 1);
}

}  // namespace
