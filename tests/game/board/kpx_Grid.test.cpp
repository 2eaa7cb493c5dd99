/*
 * Checks how tiles and overlays look and how they give way to their successors. The frame tests
 * build small boards with holes and compare the pictures around a cell as text through
 * `framePictures`. The removal tests start a removal, step the engine with `frames` and look at
 * which node the cell holds at each stage. Weak references tell whether the old node is really
 * freed, since a plain pointer would dangle by then.
 */
#include "kpx_Grid.h"

#include <gtest/gtest.h>

#include <sstream>

#include "BoardFixture.h"
#include "kpx_Subjoin.h"

namespace {

using kpxtest::BoardTest;
using kpxtest::level;
using kpxtest::RecordingAtlas;

// One frame picture as "name x y rotation" (name without folder and extension), with x and y in
// m_blank's space, so a failing test prints what the cell shows.
std::string framePictures(const kpx_Grid* grid, int zOrder = -1) {
    std::ostringstream out;
    for (engine::Node* child : grid->getBlank()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || (zOrder >= 0 && child->getZOrder() != zOrder)) continue;
        std::string name = sprite->getPicturePath();
        // Without a folder `rfind` gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        name = name.substr(name.rfind('/') + 1);
        name = name.substr(0, name.rfind('.'));
        out << name << ' ' << sprite->getPositionX() << ' ' << sprite->getPositionY() << ' ' << sprite->getRotation()
            << '\n';
    }
    return out.str();
}

class Tiles : public BoardTest {};

// The test pictures: the blank cell is 84 x 84, Piece_C 40 x 40, Piece_C_1 42 x 38, Piece_1
// 44 x 36, Piece_2 20 x 18.

TEST_F(Tiles, AHoleWithFourOpenNeighboursShowsFourStraightEdges) {
    // The cell is made of four quarters with centres at 21 and 63, a quarter and three quarters of
    // 84. Each quarter of the hole gets one edge picture, turned to suit its side.
    RecordingAtlas* atlas = buildBoard(level({"XXX", "XOX", "XXX"}, {"...", "...", "..."}));
    EXPECT_EQ(framePictures(atlas->getGrid(1, 1)),
              "Piece_1 21 63 0\n"
              "Piece_1 63 63 90\n"
              "Piece_1 21 21 -90\n"
              "Piece_1 63 21 180\n");
}

TEST_F(Tiles, ATopLeftCellGetsTwoTopAndTwoLeftBordersAndTheCorner) {
    RecordingAtlas* atlas = buildBoard(level({"XXX", "XXX", "XXX"}, {"...", "...", "..."}));
    // Two pictures 42 wide cover a side of 84, which puts them at 21 and 63. The top pair sits
    // just outside the cell at 84 + 38 / 2 = 103, and the corner at 84 + 18 / 2 = 93 and -20 / 2 =
    // -10.
    EXPECT_EQ(framePictures(atlas->getGrid(0, 0)),
              "Piece_C_1 -21 63 90\n"
              "Piece_C_1 -21 21 90\n"
              "Piece_C_1 21 103 180\n"
              "Piece_C_1 63 103 180\n"
              "Piece_2 -10 93 180\n");
    EXPECT_EQ(framePictures(atlas->getGrid(1, 1)), "");  // inside: no frame
}

TEST_F(Tiles, AHoleInTheCornerOfOpenCellsGetsAnInnerCorner) {
    RecordingAtlas* atlas = buildBoard(level({"XO", "OO"}, {"..", ".."}));
    // The order filter picks out the inner corner. It lies in the upper left quarter (21, 63),
    // towards the open cell (0, 0), which touches this hole only diagonally.
    EXPECT_EQ(framePictures(atlas->getGrid(1, 1), 100), "Piece_2 21 63 0\n");
    // On the left edge, a hole below an open cell closes the edge, and its open side gets corners.
    EXPECT_EQ(framePictures(atlas->getGrid(1, 0)), "Piece_2 -10 75 90\n"
                                                    "Piece_C_1 21 63 0\n"
                                                    "Piece_C_1 63 63 0\n"
                                                    "Piece_C 21 21 0\n"
                                                    "Piece_C 63 21 0\n");
}

TEST_F(Tiles, CellsOffTheBoardAreBarriers) {
    RecordingAtlas* atlas = buildBoard(level({"XO"}, {".."}));
    const kpx_Grid* grid = atlas->getGrid(0, 0);
    // The first four positions lie outside the 1 x 2 board, one past each side; the last is the
    // hole on it. The queries must answer for both kinds without reading past the grid.
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 2}, {0, 1}}) {
        EXPECT_TRUE(grid->isBarrier(row, col)) << row << ", " << col;
        EXPECT_FALSE(grid->isNormal(row, col)) << row << ", " << col;
    }
    EXPECT_TRUE(grid->isNormal(0, 0));
}

// Key "2" names "1" as its successor, and "1" has none. Each removal is reported when it starts,
// but the cell changes hands only when the movement ends, after more than 9 and at most 11 frames.
TEST_F(Tiles, ChainedLayersEachGiveWayAtTheEndOfTheirRemoveMovement) {
    RecordingAtlas* atlas = buildBoard(level({"2X"}, {".."}));
    engine::WeakRef<kpx_Grid> top(atlas->getGrid(0, 0));
    top->RemoveGrid();
    EXPECT_EQ(atlas->removedGrids, std::vector<std::string>{"2"});
    EXPECT_EQ(countSounds(sounds, "layerRemove"), 1);
    frames(9);
    EXPECT_EQ(atlas->getGrid(0, 0), top.get());  // still removing

    frames(2);
    kpx_Grid* lower = atlas->getGrid(0, 0);
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(top.expired());
    EXPECT_EQ(lower->getRecord().Key, "1");
    EXPECT_EQ(lower->getParent(), atlas);
    EXPECT_EQ(lower->getPosition(), atlas->positionOfItem(0, 0));
    // The lower tile is created long after the board was laid out, so it has to build its own
    // frame pictures or the border would show a gap.
    EXPECT_NE(framePictures(lower), "");  // it carries its part of the board frame

    engine::WeakRef<kpx_Grid> last(lower);
    lower->RemoveGrid();
    frames(11);
    EXPECT_EQ(atlas->getGrid(0, 0), nullptr);
    EXPECT_TRUE(last.expired());
    EXPECT_EQ(atlas->removedGrids, (std::vector<std::string>{"2", "1"}));
}

// The first tile is reset while at rest and becomes "X". The second is already being removed, so
// the reset must not interfere and the normal successor of "K" appears.
TEST_F(Tiles, AResetTileBecomesPlainAfterItsStaticPassAndAResetWhileRemovingDoesNothing) {
    RecordingAtlas* atlas = buildBoard(level({"JK"}, {".."}));
    atlas->getGrid(0, 0)->recoverToNormal();
    kpx_Grid* thick = atlas->getGrid(0, 1);
    thick->RemoveGrid();
    thick->recoverToNormal();
    frames(31);
    EXPECT_EQ(atlas->getGrid(0, 0)->getRecord().Key, "X");
    EXPECT_EQ(atlas->getGrid(0, 1)->getRecord().Key, "J");  // its NextKey, not "X"
}

class Overlays : public BoardTest {};

// Unlike a tile, an overlay hands its cell over in the middle of its movement. For a while both
// nodes are on the stage: the cell points at the new one while the old one plays to its end.
TEST_F(Overlays, TheSuccessorTakesTheCellAtTheFirstFrameEventAndTheOldOneGoesWhenItStops) {
    RecordingAtlas* atlas = buildBoard(level({"XX"}, {"CD"}, {"I."}));
    kpx_Subjoin* thick = atlas->getSubjoin(0, 0);
    engine::WeakRef<kpx_Subjoin> old(thick);
    thick->RemoveSubjoin();
    EXPECT_EQ(countSounds(sounds, "iceRemove"), 1);
    frames(2);
    EXPECT_EQ(atlas->getSubjoin(0, 0), thick);

    frames(1);  // "Break"
    kpx_Subjoin* thin = atlas->getSubjoin(0, 0);
    ASSERT_NE(thin, thick);
    EXPECT_EQ(thin->getRecord().Key, "i");
    EXPECT_EQ(thin->getZOrder(), kpx_Atlas::kSubjoinZOrder);
    EXPECT_EQ(thin->getPosition(), atlas->positionOfItem(0, 0));
    // The pictures are drawn for cells of 84, so a successor placed later needs the same scaling
    // to the board's cell size as the first overlay.
    EXPECT_EQ(thin->getScale(), atlas->getCellSize() / 84);

    // A second frame event in the same movement must not place another successor, or `thin` would
    // be replaced.
    frames(3);  // "Crack" places nothing more
    EXPECT_EQ(atlas->getSubjoin(0, 0), thin);
    EXPECT_EQ(old->getParent(), atlas);  // shattering on top of its successor

    frames(8);
    EXPECT_TRUE(old.expired());

    // "i" has no successor, so the same event on frame 3 leaves the cell empty.
    thin->RemoveSubjoin();
    frames(3);
    EXPECT_EQ(atlas->getSubjoin(0, 0), nullptr);
}

}  // namespace
