// The swaps the bot offers on small boards: exactly those the swap mode accepts.
#include <gtest/gtest.h>

#include "BotFixture.h"

namespace {

using kpxtest::BotTest;
using kpxtest::cellText;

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

// The run through `origin` with the pieces of `a` and `b` exchanged, read off the pieces' MatchKey
// strings cell by cell.
std::vector<kpxbot::Cell> runByKeys(kpxbot::BoardKeys keys, kpxbot::Cell origin, bool across, kpxbot::Cell a,
                                    kpxbot::Cell b) {
    keys.swapPieces(a, b);
    const kpxbot::PieceKeys* start = keys.piece(origin);
    if (!start) return {};
    std::vector<kpxbot::Cell> run{origin};
    if (!start->matches || start->ignoreCheck) return run;
    for (int step : {-1, 1}) {
        for (kpxbot::Cell at = origin;;) {
            at = across ? kpxbot::Cell{at.row, at.col + step} : kpxbot::Cell{at.row + step, at.col};
            const kpxbot::PieceKeys* next = keys.piece(at);
            if (!next || next->matchKey != start->matchKey || next->removing) break;
            run.push_back(at);
        }
    }
    return run;
}

// Every run through every cell, for every swap of neighbours on a board of six colours and a crate
// with holes on its edges: the board's numbered keys and edges find what the key strings find.
TEST_F(BotTest, RunsAfterEverySwapAreThoseTheKeysMake) {
    kpxtest::MatchAtlas* atlas = board("ABCDEF/BBDEFA/CCDWAB/DEFFAA/AFCDEA", "", "", "XXXXXX/XXXXXX/OXXXXX/XXXXXX/XXXXXO");
    const kpxbot::BoardKeys keys = kpxbot::BoardKeys::read(*atlas);
    int lines = 0;
    for (int r = 0; r < keys.rows(); ++r) {
        for (int c = 0; c < keys.cols(); ++c) {
            for (kpxbot::Cell b : {kpxbot::Cell{r, c + 1}, kpxbot::Cell{r + 1, c}}) {
                const kpxbot::Cell a{r, c};
                if (!keys.contains(b)) continue;
                bool line = false;
                for (int row = 0; row < keys.rows(); ++row) {
                    for (int col = 0; col < keys.cols(); ++col) {
                        for (bool across : {true, false}) {
                            const kpxbot::CellRun run = keys.runAfterSwap({row, col}, across, a, b);
                            const std::vector<kpxbot::Cell> listed(run.begin(), run.end());
                            const std::vector<kpxbot::Cell> expected = runByKeys(keys, {row, col}, across, a, b);
                            ASSERT_EQ(listed, expected) << cellText(a) << ">" << cellText(b) << " at "
                                                        << cellText({row, col}) << (across ? " across" : " down");
                            line = line || ((kpxbot::Cell{row, col} == a || kpxbot::Cell{row, col} == b) &&
                                            expected.size() >= 3);
                        }
                    }
                }
                EXPECT_EQ(keys.makesLineAfterSwap(a, b), line) << cellText(a) << ">" << cellText(b);
                lines += line;
            }
        }
    }
    EXPECT_GE(lines, 4);  // the board has lines to find
}

}  // namespace
