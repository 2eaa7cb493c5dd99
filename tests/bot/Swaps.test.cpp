// The swaps the bot offers on small boards: exactly those the swap mode accepts.
#include <gtest/gtest.h>

#include "BotFixture.h"

namespace {

using kpxtest::BotTest;

struct SwapCase {
    const char* name;
    const char* pieces;
    const char* overlays;
    const char* specials;
    const char* disabled;  // "row,col" of a piece switched off (as the tutorial does), or ""
    const char* expected;
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

class LegalSwaps : public BotTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(LegalSwaps, AreTheSwapsTheEngineAccepts) {
    const SwapCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = board(c.pieces, c.overlays, c.specials);
    if (*c.disabled) atlas->getObj(c.disabled[0] - '0', c.disabled[2] - '0')->setIsEnabeled(false);
    EXPECT_EQ(legalSwapsOf(atlas), c.expected) << describe(atlas);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LegalSwaps,
    ::testing::Values(
        SwapCase{"LineOfThree", "ABAC/CADB/DCBD", "", "", "", "0,1>1,1"},
        SwapCase{"NoLineNoSwap", "ABCD/CDAB/ABCD", "", "", "", ""},
        SwapCase{"LockedPieceIsNotOffered", "ABAC/CADB/DCBD", "..../.L../....", "", "", ""},
        SwapCase{"NetLetsThePieceSwap", "ABAC/CADB/DCBD", "..../.U../....", "", "", "0,1>1,1"},
        SwapCase{"CrateCannotMove", "AWAC/CADB/DCBD", "", "", "", ""},
        SwapCase{"DisabledPieceIsNotOffered", "ABAC/CADB/DCBD", "", "", "1,1", ""},
        SwapCase{"LineInBothDirections", "ABACD/CADBE/DCBDA/EDECB", "", "", "", "0,1>1,1"},
        SwapCase{"TwoSpecialsCombineWithoutALine", "ABCD/CDAB/ABCD", "", "-|../..../....", "", "0,0>0,1"},
        SwapCase{"DiagonalAndBombCombine", "ABCD/CDAB/ABCD", "", "..../..x./..o.", "", "1,2>2,2"},
        SwapCase{"ClearerWithEachPlainNeighbour", "ABCD/CDAB/ABCD", "", "..../.*../....", "",
                 "0,1>1,1 1,0>1,1 1,1>1,2 1,1>2,1"},
        SwapCase{"ClearerBesideACrateOnlyWithThePlainPieces", "ABCD/WDAB/ABCD", "", "..../.*../....", "",
                 "0,1>1,1 1,1>1,2 1,1>2,1"}),
    [](const ::testing::TestParamInfo<SwapCase>& param) { return std::string(param.param.name); });

TEST_F(BotTest, RunsAreReadThroughBothPiecesAtTheirNewCells) {
    kpxtest::MatchAtlas* atlas = board("AABAD/CDACE/ECDEC/DECDE");
    bool legal = false;
    kpxbot::BoardKeys keys = kpxbot::BoardKeys::read(*atlas);
    const kpxbot::SwapOutcome swap = kpxbot::trySwap(keys, {0, 2}, {1, 2}, legal);
    ASSERT_TRUE(legal);
    EXPECT_EQ(keys.piece({0, 2})->key, "B");  // tried on and taken back
    // The B dragged down makes nothing; the A it displaced completes a row of four.
    std::vector<size_t> sizes;
    for (const auto& run : swap.runs) sizes.push_back(run.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 4, 1}));
    EXPECT_FALSE(swap.combination);
    EXPECT_TRUE(swap.makesLine());
}

}  // namespace
