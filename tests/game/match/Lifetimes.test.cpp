// Delayed call-backs leave alone a piece that has left the board meanwhile. Each test takes a
// piece away (the way the animation pool does: off the board at once, freed when nothing holds
// it) after every possible number of frames of the delay; the sanitizer build proves that
// nothing touches it afterwards.

#include <gtest/gtest.h>

#include <algorithm>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

class TakenAway : public kpxtest::MatchTest, public ::testing::WithParamInterface<int> {
protected:
    // Takes `obj` off the board; true when it was reported removed after that.
    bool takeAway(kpxtest::MatchAtlas* atlas, kpx_Obj* obj, int runAfter) {
        const kpx_Obj* taken = obj;
        const auto reports = [&] { return std::count(atlas->reported.begin(), atlas->reported.end(), taken); };
        const auto before = reports();
        obj->RemoveGameObj();
        frames(runAfter);
        return reports() != before;
    }
};

// A clearer at (0, 0) sends flights along the row: 0.8 s to the far A, its arrival effect, and
// its removal 0.6 s later (frame 84). The second row gives the board a move.
TEST_P(TakenAway, AFlightsTargetDuringTheFlightOrItsArrival) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXXX", "XXXXX"}, {"NABCA", "BCDBB"}));
    kpx_Obj* far = atlas->getObj(0, 4);
    kpx_Obj* near = atlas->getObj(0, 1);
    atlas->getLogic()->removeHomochromy(near, atlas->getObj(0, 0));
    frames(GetParam());
    ASSERT_EQ(atlas->getObj(0, 4), far);
    EXPECT_FALSE(takeAway(atlas, far, 100));
    EXPECT_NE(std::find(atlas->reported.begin(), atlas->reported.end(), near), atlas->reported.end());
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, TakenAway, ::testing::Range(0, 88));  // until its "RemoveEnd"

class TakenFromTheWave : public TakenAway {};

// Two clearers: the wave reaches the last of the eight cells 0.34 s after the combination.
TEST_P(TakenFromTheWave, APieceTheWaveWillReach) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX"}, {"NNAB", "CDEF"}));
    kpx_Obj* last = atlas->getObj(1, 3);
    std::vector<const kpx_Obj*> others;
    for (int i = 0; i < 7; ++i) others.push_back(atlas->getObj(i / 4, i % 4));  // both clearers too
    atlas->getLogic()->removeALL(atlas->getObj(0, 1), atlas->getObj(0, 0));
    frames(GetParam());
    ASSERT_EQ(last->getRemoveStarts(), 0);
    EXPECT_FALSE(takeAway(atlas, last, 60));
    for (const kpx_Obj* obj : others)
        EXPECT_NE(std::find(atlas->reported.begin(), atlas->reported.end(), obj), atlas->reported.end());
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, TakenFromTheWave, ::testing::Range(0, 21));

class TakenBeforeTheCombination : public kpxtest::MatchTest,
                                  public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// The combination goes off 0.2 s (12 frames) after the swap, unless a piece of it has gone.
TEST_P(TakenBeforeTheCombination, EitherPieceOfTheSwap) {
    const auto [offset, takeDragged] = GetParam();
    kpxtest::MatchAtlas* atlas =
        build(level({"XXX", "XXX", "XXX"}, {"ABC", "CAB", "BCA"}), {"...", "-|.", "..."});
    kpx_Obj* dragged = atlas->getObj(1, 0);
    kpx_Obj* other = atlas->getObj(1, 1);
    ASSERT_TRUE(atlas->mode()->swapSkill(dragged, other));
    frames(offset);
    const bool wentOff = countSounds(sounds, "skillHV") > 0;
    (takeDragged ? dragged : other)->RemoveGameObj();
    frames(20);
    EXPECT_EQ(countSounds(sounds, "skillHV") > 0, wentOff);
    EXPECT_EQ(wentOff, offset >= 12);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, TakenBeforeTheCombination,
                         ::testing::Combine(::testing::Range(0, 16), ::testing::Bool()));

class TakenFromTheReshuffle : public TakenAway {};

// A dead board: found at frame 1, shrunk from frame 31, dealt and growing back from frame 62.
TEST_P(TakenFromTheReshuffle, APieceBeingShuffled) {
    kpxtest::MatchAtlas* atlas = build(level({"XXX", "XXX", "XXX"}, {"AAB", "BWC", "ABC"}));
    kpx_Obj* piece = atlas->getObj(0, 0);
    frames(GetParam());
    ASSERT_TRUE(atlas->getLogic()->isStalemateMoving());
    piece->RemoveGameObj();
    ASSERT_TRUE(host->runUntil([&] { return !atlas->getLogic()->isStalemateMoving(); }, 120));
    frames(40);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (const kpx_Obj* obj = atlas->getObj(r, c)) {
                EXPECT_FLOAT_EQ(obj->getScale(), obj->getScaleFactor());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, TakenFromTheReshuffle, ::testing::Range(1, 62));

}  // namespace
