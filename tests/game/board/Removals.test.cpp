// A removal whose animation cannot play ends anyway: at once when there is nothing to play (no
// armature, no such movement), at the movement's end when the movement lacks the event the
// removal waits for. Each case logs one line and leaves the cell settled: before, such a removal
// waited for ever and the board never came to rest.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "BoardFixture.h"
#include "engine/core/Log.h"

namespace {

using kpxtest::BoardTest;
using kpxtest::level;
using kpxtest::LevelText;
using kpxtest::RecordingAtlas;

struct RemovalCase {
    const char* label;
    LevelText board;  // the removal happens at cell (0, 0)
    std::function<void(RecordingAtlas*)> remove;
    int framesToEnd;        // 0: ended before the call returned
    const char* cell;       // what is removed: "piece", "tile" or "overlay"
};

void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.label; }

void removePiece(RecordingAtlas* atlas) { atlas->getObj(0, 0)->RemoveObj(SKILL_NONE); }
void removeTile(RecordingAtlas* atlas) { atlas->getGrid(0, 0)->RemoveGrid(); }
void resetTile(RecordingAtlas* atlas) { atlas->getGrid(0, 0)->recoverToNormal(); }
void removeOverlay(RecordingAtlas* atlas) { atlas->getSubjoin(0, 0)->RemoveSubjoin(); }

// True while the cell's piece, tile or overlay still waits for its removal to end.
std::function<bool()> waitingAt(RecordingAtlas* atlas, const std::string& cell) {
    if (cell == "piece") return [atlas, obj = atlas->getObj(0, 0)] { return atlas->getObj(0, 0) == obj; };
    if (cell == "tile")
        return [atlas, grid = atlas->getGrid(0, 0)] { return atlas->getGrid(0, 0) == grid && grid->getIsRemoveing(); };
    return [atlas, overlay = atlas->getSubjoin(0, 0)] { return atlas->getSubjoin(0, 0) == overlay; };
}

class RemovalWithoutAnimation : public BoardTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalWithoutAnimation, EndsAndLogsOneLine) {
    const RemovalCase& c = GetParam();
    RecordingAtlas* atlas = buildBoard(c.board);
    frames(1);
    const auto waiting = waitingAt(atlas, c.cell);
    engine::LogCapture log;
    c.remove(atlas);
    if (c.framesToEnd > 0) {
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(waiting()) << "ended before its movement did";
        frames(1);
    }
    EXPECT_FALSE(waiting()) << describe(atlas);
    EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "(nothing logged)" : log.lines().back());

    frames(2);  // the pool takes what is left off the stage
    EXPECT_EQ(atlas->getChildByTag(kpx_Atlas::kRemoveHolderTag), nullptr) << "the removal effect stays";
}

// '?' is a piece code no row has: it reads as the table's last row, whose armature no file has.
// 'G' plays its removal movement, which has no "RemoveEnd"; 'M' tiles and overlays name an
// armature no file has; 'X' tiles have no animation at all.
INSTANTIATE_TEST_SUITE_P(
    Board, RemovalWithoutAnimation,
    ::testing::Values(RemovalCase{"PieceOfAnUnknownCode", level({"XX"}, {"?A"}), removePiece, 0, "piece"},
                      RemovalCase{"PieceWhoseMovementHasNoRemoveEnd", level({"XX"}, {"GA"}), removePiece, 10,
                                  "piece"},
                      RemovalCase{"TileWhoseArmatureIsMissing", level({"MX"}, {".."}), removeTile, 0, "tile"},
                      RemovalCase{"ResetOfATileWhoseArmatureIsMissing", level({"MX"}, {".."}), resetTile, 0,
                                  "tile"},
                      RemovalCase{"OverlayWhoseArmatureIsMissing", level({"XX"}, {"AB"}, {"M."}), removeOverlay, 0,
                                  "overlay"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(BoardTest, ATileWithoutAnimationGivesWayAtOnce) {
    RecordingAtlas* atlas = buildBoard(level({"XX"}, {".."}));
    atlas->getGrid(0, 0)->RemoveGrid();
    EXPECT_EQ(atlas->getGrid(0, 0), nullptr) << "its NextKey is \"N\": nothing takes the cell";
    EXPECT_EQ(atlas->removedGrids, std::vector<std::string>{"X"});
}

}  // namespace
