// Swaps through the real frame loop: drags injected by the headless host, the board's touch
// routing, the swap, the scan, removals, gravity and refill until the board is quiet.

#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

// The tests lay out small boards as text, send one drag or touch through the host, and read the
// outcome from cell pictures, the move counter, recorded sounds and removed pieces. A swap is
// decided by the time drag() returns, with cells and move count already settled, while removals,
// falls and refills follow over later frames. That is why some checks stand right after the drag
// and others wait for a sound or for quiet. The refill is not predicted, so a settled board is
// held only to general rules: no empty cell and no run longer than two.
class Swap : public kpxtest::MatchTest {};

// The piece under the finger stands larger until the drag is decided (a swap or the finger
// lifted), then as before; nothing else about the board changes.
TEST_F(Swap, APressedPieceAnswersUntilTheDragIsDecided) {
    kpxtest::MatchAtlas* atlas =
        build(level({"XXXX", "XXXX", "XXXX", "XXXX"}, {"BCDE", "CDEB", "AABA", "DECD"}));
    frames(1);
    kpx_Obj* touched = atlas->getObj(0, 0);
    const float rest = touched->getArmature()->getScale();
    host->touchDown(atlas->positionOfItem(0, 0));
    // A touch needs a frame to reach the board, so every touch call in this test is followed by
    // one before anything is read.
    frames(1);
    EXPECT_GT(touched->getArmature()->getScale(), rest);
    EXPECT_EQ(atlas->getObj(0, 0), touched);
    host->touchUp(atlas->positionOfItem(0, 0));
    frames(1);
    EXPECT_EQ(touched->getArmature()->getScale(), rest);
    EXPECT_EQ(atlas->moves, 0);

    // The same press now turns into a real swap: the A moved left completes AAA in row 2, so
    // exactly one move is spent, whereas the press and release above spent none.
    kpx_Obj* dragged = atlas->getObj(2, 3);
    host->touchDown(atlas->positionOfItem(2, 3));
    frames(1);
    EXPECT_GT(dragged->getArmature()->getScale(), rest);
    host->touchMove(atlas->positionOfItem(2, 2));
    frames(1);
    EXPECT_EQ(dragged->getArmature()->getScale(), rest);  // the swap has started
    host->touchUp(atlas->positionOfItem(2, 2));
    frames(1);
    EXPECT_EQ(atlas->moves, 1);
}

TEST_F(Swap, ALineMadeBySwappingCostsAMoveIsRemovedAndTheBoardRefillsUntilQuiet) {
    kpxtest::MatchAtlas* atlas =
        build(level({"XXXX", "XXXX", "XXXX", "XXXX"}, {"BCDE", "CDEB", "AABA", "DECD"}));
    // Weak references keep no piece alive, so the later check that each still exists shows that
    // the board itself holds them when the removal sound plays. They are taken before the drag,
    // while the third A still stands in column 3.
    const engine::WeakRef<kpx_Obj> line[3] = {atlas->getObj(2, 0), atlas->getObj(2, 1), atlas->getObj(2, 3)};
    frames(1);
    drag(atlas, 2, 3, 2, 2);
    EXPECT_EQ(atlas->moves, 1);
    // The matrix already has the dragged A in its new cell here, before the line is removed.
    EXPECT_EQ(atlas->getObj(2, 2), line[2].get());

    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "elimate") > 0; }, 30));
    ASSERT_GE(atlas->removedObjs.size(), 3u);
    // Just the first three keys are fixed: they belong to the swapped line, and anything after
    // them may come from later matches.
    EXPECT_EQ(std::vector<std::string>(atlas->removedObjs.begin(), atlas->removedObjs.begin() + 3),
              (std::vector<std::string>{"A", "A", "A"}));
    for (const auto& piece : line) {
        ASSERT_TRUE(piece) << kinds(atlas);
        EXPECT_EQ(piece->getScore(), 10);
        EXPECT_EQ(piece->getObjSkillType(), SKILL_NONE);
    }
    EXPECT_EQ(countSounds(sounds, "hecheng"), 0);  // no special for a line of three

    ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);
    EXPECT_EQ(kinds(atlas).find('.'), std::string::npos) << kinds(atlas);
    // Pieces that fell or were refilled may have lined up by chance, and quiet must not come
    // before such lines are gone too.
    EXPECT_LE(longestRun(atlas), 2u) << kinds(atlas);
    EXPECT_GE(countSounds(sounds, "drop1"), 3);
    expectAtCentres(atlas);
    EXPECT_EQ(atlas->moves, 1);
}

TEST_F(Swap, ASwapWithoutALineSlidesBackWithTheErrorSoundAndCostsNothing) {
    kpxtest::MatchAtlas* atlas =
        build(level({"XXXX", "XXXX", "XXXX", "XXXX"}, {"BCDE", "CDEB", "AABA", "DECD"}));
    const std::string before = kinds(atlas);
    kpx_Obj* first = atlas->getObj(0, 0);
    frames(1);
    // Swapping B and C puts a C above the C of row 1, but row 2 has an A there, so column 0 gets a
    // run of two, one short of a line.
    drag(atlas, 0, 0, 0, 1);
    EXPECT_EQ(countSounds(sounds, "error"), 1);
    EXPECT_EQ(atlas->moves, 0);
    // Touches stay blocked while the two pieces slide there and back, and open again once both
    // stand at their centres.
    EXPECT_FALSE(atlas->mode()->getCanTouch());
    EXPECT_EQ(kinds(atlas), before);  // the matrix was never left changed

    frames(24);  // 0.2 s there and 0.2 s back
    EXPECT_EQ(atlas->getObj(0, 0), first);
    EXPECT_EQ(first->getPosition(), atlas->positionOfItem(0, 0));
    EXPECT_EQ(atlas->getObj(0, 1)->getPosition(), atlas->positionOfItem(0, 1));
    EXPECT_TRUE(atlas->mode()->getCanTouch());
    EXPECT_TRUE(atlas->removedObjs.empty());
}

TEST_F(Swap, ACascadeRemovesTheLinesThatFallingPiecesMakeUntilTheBoardIsQuiet) {
    // Row 2 goes; the C falling from row 1 then completes column 1 with the two below it.
    kpxtest::MatchAtlas* atlas =
        build(level({"XXX", "XXX", "XXX", "XXX", "XXX"}, {"DED", "ECE", "AAB", "BCA", "DCE"}));
    // Recorded before the drag because the upper C changes its row when it falls. The pointers
    // serve for comparison alone, since the pieces may be gone by the time the board is quiet.
    const kpx_Obj* column[3] = {atlas->getObj(1, 1), atlas->getObj(3, 1), atlas->getObj(4, 1)};
    frames(1);
    drag(atlas, 3, 2, 2, 2);
    ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);

    ASSERT_GE(atlas->reported.size(), 6u) << kinds(atlas);
    EXPECT_EQ(std::vector<std::string>(atlas->removedObjs.begin(), atlas->removedObjs.begin() + 3),
              (std::vector<std::string>{"A", "A", "A"}));
    // The search starts after the first three reports, the A line, so the C pieces must have been
    // removed by a later match and not together with the row.
    for (const kpx_Obj* c : column)
        EXPECT_NE(std::find(atlas->reported.begin() + 3, atlas->reported.end(), c), atlas->reported.end());
    EXPECT_GE(countSounds(sounds, "elimate"), 2);
    EXPECT_EQ(kinds(atlas).find('.'), std::string::npos) << kinds(atlas);
    EXPECT_LE(longestRun(atlas), 2u) << kinds(atlas);
    EXPECT_EQ(atlas->moves, 1);
}

TEST_F(Swap, TheSwappedPieceHostsTheSpecialOfItsLine) {
    kpxtest::MatchAtlas* atlas =
        build(level({"XXXX", "XXXX", "XXXX", "XXXX"}, {"BCDE", "AABA", "CDAE", "DECB"}));
    frames(1);
    drag(atlas, 2, 2, 1, 2);
    // Stops as soon as the special appears, before anything falls, so the picture below can still
    // show the gaps of the line.
    ASSERT_TRUE(host->runUntil(
        [&] { return atlas->getObj(1, 2) && atlas->getObj(1, 2)->getObjSkillType() != SKILL_NONE; }, 40));
    // Row 1 became AAAA. Its swapped piece stays as a column blast, the other three cells are
    // empty, and the B pushed down makes row 2 CDBE.
    EXPECT_EQ(kinds(atlas), rows("BCDE/..|./CDBE/DECB"));
    EXPECT_EQ(countSounds(sounds, "hecheng"), 1);
}

TEST_F(Swap, ALineOfMergingPiecesMadeBySwappingMergesOnTheSwappedPiece) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX"}, {"PPCP", "CDEB"}));
    frames(1);
    drag(atlas, 0, 3, 0, 2);
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "elimate") > 0; }, 30));
    ASSERT_NE(atlas->getObj(0, 2), nullptr);
    // The swapped P has turned into a Q in its own cell. The two P to its left are marked for
    // removal, while the C that changed places with it at 0,3 is left alone.
    EXPECT_EQ(atlas->getObj(0, 2)->getRecord().Key, "Q") << kinds(atlas);
    EXPECT_EQ(marks(atlas), rows("##../....")) << kinds(atlas);
}

TEST_F(Swap, TwoSpecialsCombineAfterTheSwapEvenWithoutALineAndCostAMove) {
    kpxtest::MatchAtlas* atlas =
        build(level({"XXX", "XXX", "XXX"}, {"ABC", "CAB", "BCA"}), {"...", "-|.", "..."});
    kpx_Obj* row = atlas->getObj(1, 0);
    frames(1);
    drag(atlas, 1, 0, 1, 1);
    EXPECT_EQ(atlas->moves, 1);
    EXPECT_EQ(countSounds(sounds, "error"), 0);
    // The combination waits on a tagged action: the move is already paid and the first piece let
    // go, but the blast has not sounded yet.
    EXPECT_NE(row->getActionByTag(kpx_RemoveLogic::kComboTag), nullptr);
    EXPECT_EQ(atlas->mode()->getFirstObj(), nullptr);
    EXPECT_EQ(countSounds(sounds, "skillHV"), 0);
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "skillHV") > 0; }, 20));
    // Row and column blast together clear a cross centred on 1,1, the cell the drag ended on.
    EXPECT_EQ(marks(atlas), rows(".#./###/.#.")) << kinds(atlas);
}

struct RefusedDrag {
    const char* name;
    // Cells as row and column; the target may lie outside the board, as row -1 does.
    int fromRow, fromCol, toRow, toCol;
};

class RefusedSwap : public kpxtest::MatchTest, public ::testing::WithParamInterface<RefusedDrag> {};

// The crate cannot move, the lock holds its piece, a drag off the board has no neighbour, and
// a diagonal drag picks none.
TEST_P(RefusedSwap, SwapsNothingAndSpendsNoMove) {
    const RefusedDrag& d = GetParam();
    kpxtest::MatchAtlas* atlas =
        build(level({"XXX", "XXX", "XXX"}, {"AWB", "CAD", "BDA"}, {"...", "..L", "..."}));
    const std::string before = kinds(atlas);
    frames(1);
    drag(atlas, d.fromRow, d.fromCol, d.toRow, d.toCol);
    // Longer than a slide there and back, so a swap wrongly begun would have had time to show.
    frames(30);
    EXPECT_EQ(kinds(atlas), before);
    EXPECT_EQ(atlas->moves, 0);
    // The error sound belongs to a swap that was tried and made no line; these drags must not even
    // get that far.
    EXPECT_EQ(countSounds(sounds, "error"), 0);
    expectAtCentres(atlas);
}

INSTANTIATE_TEST_SUITE_P(Drags, RefusedSwap,
                         ::testing::Values(RefusedDrag{"OntoACrate", 0, 0, 0, 1}, RefusedDrag{"FromACrate", 0, 1, 0, 2},
                                           RefusedDrag{"OntoALock", 2, 2, 1, 2}, RefusedDrag{"OffTheBoard", 0, 0, -1, 0},
                                           RefusedDrag{"Diagonally", 1, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<RefusedDrag>& p) { return p.param.name; });

}  // namespace
