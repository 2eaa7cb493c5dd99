// The scan: which lines are found, what special each line shape makes and where, the scores of
// the removed pieces, and lines of pieces that merge. Boards start with their lines in place, so
// the first frame's scan finds them; frame 4 is the removal movement's "RemoveEnd" (the special
// appears, the other cells are empty, nothing has fallen yet).

#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

constexpr int kRemoveEndFrame = 4;

std::vector<std::string> split(const std::string& oneLine) {
    std::vector<std::string> rows(1);
    for (char ch : oneLine) {
        if (ch == '/') {
            rows.emplace_back();
        } else {
            rows.back() += ch;
        }
    }
    return rows;
}

struct ShapeCase {
    const char* name;
    const char* pieces;  // the line is made of the A pieces
    const char* after;   // at "RemoveEnd"
    int score;           // of every A piece
};

class LineShape : public kpxtest::MatchTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(LineShape, MakesItsSpecialWhereTheRulesPutItAndScoresEveryPiece) {
    const ShapeCase& c = GetParam();
    const std::vector<std::string> pieces = split(c.pieces);
    kpxtest::MatchAtlas* atlas = build(level(std::vector<std::string>(pieces.size(), std::string(pieces[0].size(), 'X')), pieces));
    std::vector<engine::WeakRef<kpx_Obj>> line;
    for (int r = 0; r < atlas->getRows(); ++r)
        for (int col = 0; col < atlas->getCols(); ++col)
            if (atlas->getObj(r, col)->getRecord().Key == "A") line.emplace_back(atlas->getObj(r, col));

    frames(kRemoveEndFrame);
    EXPECT_EQ(kinds(atlas), rows(c.after));
    const bool special = std::string(c.after).find_first_of("-|+ox*") != std::string::npos;
    EXPECT_EQ(countSounds(sounds, "hecheng"), special ? 1 : 0);
    EXPECT_EQ(countSounds(sounds, "elimate"), 1);
    for (const auto& piece : line) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->getScore(), c.score) << piece->getRow() << "," << piece->getCol();
        EXPECT_EQ(piece->getRemoveCount(), static_cast<int>(line.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LineShape,
    ::testing::Values(ShapeCase{"ThreeAcrossMakeNothing", "AAAC/CDEB", "...C/CDEB", 10},
                      ShapeCase{"FourAcrossMakeAColumnBlastOnTheLeftmost", "AAAAC/CDECD", "|...C/CDECD", 15},
                      ShapeCase{"FourDownMakeARowBlastOnTheTopmost", "AC/AD/AE/AC/CD", "-C/.D/.E/.C/CD", 15},
                      ShapeCase{"FiveAcrossMakeAClearer", "AAAAAC/CDECDE", "*....C/CDECDE", 20},
                      ShapeCase{"FiveDownMakeAClearer", "AC/AD/AE/AC/AD/CE", "*C/.D/.E/.C/.D/CE", 20},
                      ShapeCase{"AnLMakesADiagonalBlastAtTheCorner", "ACD/ADE/AAA", ".CD/.DE/x..", 20},
                      ShapeCase{"ACrossMakesADiagonalBlastAtTheJunction", "CAD/AAA/DAC", "C.D/.x./D.C", 20},
                      ShapeCase{"ATWithAnArmOfFiveMakesAClearerAtTheJunction", "CDAEC/DEACD/AAAAA", "CD.EC/DE.CD/..*..",
                                30}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

class Scan : public kpxtest::MatchTest {};

TEST_F(Scan, LinesOfPlainPiecesAreAllMarkedInOneScan) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX", "XXXX"}, {"AAAB", "BCDC", "CCCD"}));
    frames(1);
    EXPECT_EQ(marks(atlas), rows("###./..../###.")) << kinds(atlas);
    EXPECT_EQ(countSounds(sounds, "elimate"), 2);
    EXPECT_EQ(atlas->getObj(0, 0)->getRemoveNumType(), 1);  // across
    EXPECT_EQ(atlas->getObj(2, 2)->getRemoveNum(), 2);
}

TEST_F(Scan, ALineOfMergingPiecesLeavesItsCompoundAndEndsTheScan) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX", "XXXX"}, {"PPPA", "BCDB", "CCCD"}));
    const engine::WeakRef<kpx_Obj> first(atlas->getObj(0, 0));
    frames(1);
    EXPECT_FALSE(first);  // merged away at once
    ASSERT_NE(atlas->getObj(0, 0), nullptr);
    EXPECT_EQ(atlas->getObj(0, 0)->getRecord().Key, "Q");
    EXPECT_EQ(marks(atlas), rows(".##./..../....")) << kinds(atlas);  // the C line waits
    frames(1);
    EXPECT_EQ(marks(atlas), rows(".##./..../###.")) << kinds(atlas);
}

TEST_F(Scan, PiecesThatDoNotMatchNeverMakeALine) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX"}, {"WWWA", "NNNB"}));
    frames(kRemoveEndFrame);
    EXPECT_EQ(marks(atlas), rows("..../...."));
    EXPECT_EQ(countSounds(sounds, "elimate"), 0);
}

}  // namespace
