// Line mode through the real frame loop: a finger traced through cell centres by the headless
// host, the board's touch routing, the path with its segments, the release, removals and refill.

#include "kpx_LineMode.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "kpx_Line.h"

namespace {

using kpxtest::level;

constexpr int kNoRelease = -1;

struct PathCase {
    const char* name;
    const char* pieces;  // "ab/cd"; the tiles are plain, except 'O' holes given in `holes`
    const char* holes;   // "" or a tile text with 'O' for holes
    const char* specials;
    std::vector<std::pair<int, int>> finger;  // the cells whose centres the finger passes, in order
    bool releaseOutside;
    const char* path;       // the path just before the release, "row,col ..."
    const char* rotations;  // its segments' turns, in path order
    int moves;              // spent by the release
    const char* marks;      // after the release (marks() picture, "ab/cd")
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class LineMode : public kpxtest::MatchTest, public ::testing::WithParamInterface<PathCase> {
protected:
    kpxtest::MatchAtlas* buildLine(const std::string& pieces, const std::string& holes = "",
                                   const std::string& specials = "") {
        const std::vector<std::string> pieceRows = kpxtest::split(pieces);
        std::vector<std::string> tileRows = holes.empty() ? pieceRows : kpxtest::split(holes);
        for (std::string& row : tileRows)
            for (char& ch : row) ch = ch == 'O' ? 'O' : 'X';
        kpxtest::LevelText text = level(tileRows, pieceRows);
        text.removeType = 1;
        kpxtest::MatchAtlas* atlas = build(text, specials.empty() ? std::vector<std::string>{} : kpxtest::split(specials));
        frames(1);
        return atlas;
    }
    static kpx_LineMode* lineMode(kpx_Atlas* atlas) { return dynamic_cast<kpx_LineMode*>(atlas->getLogic()); }

    // Down on the first cell, three moves to each next cell's centre; the release is left out.
    void trace(kpx_Atlas* atlas, const std::vector<std::pair<int, int>>& cells) {
        engine::Vec2 at = atlas->positionOfItem(cells[0].first, cells[0].second);
        host->touchDown(at);
        host->step();
        for (size_t i = 1; i < cells.size(); ++i) {
            const engine::Vec2 to = atlas->positionOfItem(cells[i].first, cells[i].second);
            for (int k = 1; k <= 3; ++k) {
                host->touchMove(at + (to - at) * (static_cast<float>(k) / 3));
                host->step();
            }
            at = to;
        }
    }
    void release(engine::Vec2 at) {
        host->touchUp(at);
        host->step();
    }

    std::string rotationsOf(kpx_Atlas* atlas) {
        kpx_LineMode* mode = lineMode(atlas);
        const kpx_RemoveLogic::ObjList path = mode->getLineObjs();
        std::string text;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const auto* segment = dynamic_cast<kpx_Line*>(atlas->getChildByTag(mode->segmentTagOf(path[i])));
            text += (text.empty() ? "" : " ") + (segment ? std::to_string(static_cast<int>(segment->getRotation())) : "?");
        }
        return text;
    }
    static int segmentCount(const kpx_Atlas* atlas) {
        int n = 0;
        for (const engine::Node* child : atlas->getChildren()) n += dynamic_cast<const kpx_Line*>(child) != nullptr;
        return n;
    }
};

TEST_P(LineMode, APathIsDrawnAndReleased) {
    const PathCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = buildLine(c.pieces, c.holes, c.specials);
    ASSERT_NE(lineMode(atlas), nullptr);
    trace(atlas, c.finger);
    EXPECT_EQ(cellsOf(lineMode(atlas)->getLineObjs()), c.path);
    EXPECT_EQ(rotationsOf(atlas), c.rotations);
    release(c.releaseOutside ? engine::Vec2(-200, 2000) : atlas->positionOfItem(c.finger.back().first,
                                                                                c.finger.back().second));
    EXPECT_EQ(atlas->moves, c.moves);
    EXPECT_EQ(segmentCount(atlas), 0);
    EXPECT_TRUE(lineMode(atlas)->getLineObjs().empty());
    EXPECT_EQ(marks(atlas), rows(c.marks)) << kinds(atlas);
    if (c.moves > 0) return;
    for (int r = 0; r < atlas->getRows(); ++r)
        for (int col = 0; col < atlas->getCols(); ++col)
            if (const kpx_Obj* obj = atlas->getObj(r, col)) {
                EXPECT_FALSE(obj->getIsSelect()) << r << "," << col;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LineMode,
    ::testing::Values(
        PathCase{"ADiagonalStepJoinsLikeAnOrthogonalOne", "ABCD/BADC/CBAD/DCBA", "", "", {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
                 false, "0,0 1,1 2,2 3,3", "45 45 45", 1, "#.../.#../..#./...#"},
        PathCase{"EveryDirectionTurnsItsSegment", "AAA/AAA/AAA", "", "",
                 {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}}, false,
                 "1,1 1,2 2,2 2,1 2,0 1,0 0,0 0,1 0,2", "0 90 180 180 270 270 0 0", 1, "###/###/###"},
        PathCase{"TheDiagonalsTurnTheirSegments", "ABAB/BABA/ABAB/BABA", "", "",
                 {{1, 1}, {0, 2}, {1, 3}, {2, 2}, {3, 1}, {2, 0}, {1, 1}}, false, "1,1 0,2 1,3 2,2 3,1 2,0",
                 "315 45 135 135 225", 1, "..#./.#.#/#.#./.#.."},
        PathCase{"GoingBackOneStepShortensThePath", "ABCD/BADC/CBAD", "", "", {{0, 0}, {1, 1}, {2, 2}, {1, 1}}, false,
                 "0,0 1,1", "45", 0, "..../..../...."},
        PathCase{"APathOfTwoRemovesNothingAndCostsNothing", "AAB/BCD", "", "", {{0, 0}, {0, 1}}, false, "0,0 0,1", "0", 0,
                 ".../..."},
        PathCase{"AHoleStopsThePath", "A.A/BCD", "XOX/XXX", "", {{0, 0}, {0, 1}, {0, 2}}, false, "0,0", "", 0,
                 "._./..."},
        PathCase{"ABlockerStopsThePath", "AWA/BCD", "", "", {{0, 0}, {0, 1}, {0, 2}}, false, "0,0", "", 0, ".../..."},
        PathCase{"AnotherColourStopsThePath", "ABA/CCC", "", "", {{0, 0}, {0, 1}, {0, 2}}, false, "0,0", "", 0,
                 ".../..."},
        PathCase{"AReleaseOutsideTheBoardStillRemovesThePath", "AAA/BCD", "", "", {{0, 0}, {0, 1}, {0, 2}}, true,
                 "0,0 0,1 0,2", "0 0", 1, "###/..."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LineMode, ARemovedPathScoresAsALineAndThePiecesFallingTogetherStay) {
    kpxtest::MatchAtlas* atlas = buildLine("BCDE/CDCB/AAAA/DECD/EDCE");
    const engine::WeakRef<kpx_Obj> path[4] = {atlas->getObj(2, 0), atlas->getObj(2, 1), atlas->getObj(2, 2),
                                              atlas->getObj(2, 3)};
    trace(atlas, {{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    release(atlas->positionOfItem(2, 3));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(path[i]);
        EXPECT_EQ(path[i]->getRemoveNum(), i + 1);
        EXPECT_EQ(path[i]->getScore(), 15);
        EXPECT_EQ(path[i]->getObjSkillType(), SKILL_NONE);
    }
    ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);
    // Row 1 fell onto row 3: column 2 holds three C, and they stay.
    EXPECT_EQ(atlas->reported.size(), 4u) << kinds(atlas);
    EXPECT_EQ(countSounds(sounds, "hecheng"), 0);  // no special is made
    EXPECT_EQ(kinds(atlas).find('.'), std::string::npos) << kinds(atlas);
    expectAtCentres(atlas);
    EXPECT_EQ(atlas->moves, 1);
}

// A special joins a path like any piece of its colour and goes off when its removal starts: its
// row goes with it.
TEST_F(LineMode, ARowBlastInAPathClearsItsRow) {
    kpxtest::MatchAtlas* atlas = buildLine("ABCD/BADC/CBAD/DCBE", "", "..../.-../..../....");
    trace(atlas, {{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(cellsOf(lineMode(atlas)->getLineObjs()), "0,0 1,1 2,2");
    release(atlas->positionOfItem(2, 2));
    EXPECT_EQ(marks(atlas), rows("#.../####/..#./....")) << kinds(atlas);
    frames(1);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(atlas->getObj(1, c)->getIsRemoveing()) << c;
}

// Touches wait while pieces fall: a path cannot start until the board is at rest again.
TEST_F(LineMode, APathWaitsForTheBoardToComeToRest) {
    kpxtest::MatchAtlas* atlas = buildLine("BCDE/CDEB/AAAB/DECD");
    trace(atlas, {{2, 0}, {2, 1}, {2, 2}});
    release(atlas->positionOfItem(2, 2));
    ASSERT_TRUE(host->runUntil([&] { return !lineMode(atlas)->getCanTouch(); }, 5));
    trace(atlas, {{3, 0}, {3, 1}});
    EXPECT_TRUE(lineMode(atlas)->getLineObjs().empty());
    release(atlas->positionOfItem(3, 1));
    ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);
    EXPECT_TRUE(lineMode(atlas)->getCanTouch());
    EXPECT_EQ(atlas->moves, 1);
}

// A piece that turned special (as the level end's bonus makes them) is left out of the wave that
// made it; once the board is at rest, a blast on its cell takes it like any other piece.
TEST_F(LineMode, ASpecialMadeOnABoardAtRestIsBlastedOnTheNextWave) {
    kpxtest::MatchAtlas* atlas = buildLine("ABCD/BADC/CBAD");
    atlas->getObj(1, 1)->ChangeObjSkillType(SKILL_H);
    ASSERT_TRUE(atlas->getObj(1, 1)->getIgnoreCheck());
    frames(1);
    atlas->getLogic()->ExplodeObjH(1, 1);
    EXPECT_EQ(marks(atlas), rows("..../####/....")) << kinds(atlas);
}

// A level-end bonus flight can turn a piece into a special after a blast has marked it: that
// piece is left out of its own wave but still marked, and the board must not wait on it for good.
// It is removed, its blast goes off, and the board refills.
TEST_F(LineMode, APieceTurnedSpecialAfterItWasMarkedIsStillRemoved) {
    kpxtest::MatchAtlas* atlas = buildLine("ABCD/BADC/CBAD/DCBA");
    atlas->getLogic()->ExplodeObjBOMB(1, 1, 1);
    atlas->getObj(1, 2)->ChangeObjSkillType(SKILL_V);
    ASSERT_TRUE(runUntilQuiet(atlas)) << marks(atlas);
    EXPECT_EQ(atlas->reported.size(), 10u);  // the 3 x 3 and the rest of column 2
    EXPECT_EQ(kinds(atlas).find('.'), std::string::npos) << kinds(atlas);
    EXPECT_TRUE(lineMode(atlas)->getCanTouch());
}

}  // namespace
