// The bot's choice on small boards (its heuristic and the seeded tie-break) and the drag that
// plays it.
#include <gtest/gtest.h>

#include <set>

#include "BotFixture.h"
#include "bot/Bot.h"

namespace {

using kpxtest::BotTest;

using kpxbot::Bot;
using kpxbot::BoardKeys;
using kpxbot::Goals;

class BotChoice : public BotTest {
protected:
    // Makes a new Bot for each call, so the answer depends on board, goals and seed and not on
    // earlier draws. A swap reads "row,col>row,col", counted from 0; "none" stands for no legal
    // swap.
    std::string choice(const kpx_Atlas* atlas, const Goals& goals = {}, uint64_t seed = 1) {
        Bot bot(seed);
        const auto swap = bot.choose(BoardKeys::read(*atlas), goals);
        return swap ? kpxtest::swapText(*swap) : "none";
    }
};

TEST_F(BotChoice, PrefersALineThatMakesASpecialOverAPlainLine) {
    // 0,2>1,2 makes a row of four; 0,2>0,3 and 2,3>2,4 make lines of three.
    kpxtest::MatchAtlas* atlas = board("AABAD/CDACE/ECDEC/DECDE");
    // The seed decides between equal swaps, so a single seed could hit the right one by luck;
    // eight in a row show that it really ranks higher.
    for (uint64_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(choice(atlas, {}, seed), "0,2>1,2") << seed;
}

TEST_F(BotChoice, PrefersCombiningTwoSpecialsOverMakingOne) {
    // The board of the test above, so the row of four is still on offer. Two specials now lie side
    // by side at 3,0 and 3,1, and swapping them must win.
    kpxtest::MatchAtlas* atlas = board("AABAD/CDACE/ECDEC/DECDE", "", "...../...../...../-|...");
    EXPECT_EQ(choice(atlas), "3,0>3,1");
}

struct GoalCase {
    const char* name;
    const char* pieces;
    const char* tiles;
    // Open piece goals first, then tile goals, each as a count by key.
    Goals goals;
    const char* expected;
};

void PrintTo(const GoalCase& c, std::ostream* out) { *out << c.name; }

class GoalChoice : public BotChoice, public ::testing::WithParamInterface<GoalCase> {};

// Two lines of three tie on everything but the goal they reach.
TEST_P(GoalChoice, AnOpenGoalBreaksATie) {
    const GoalCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = board(c.pieces, "", "", c.tiles);
    for (uint64_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(choice(atlas, c.goals, seed), c.expected) << seed;
}

// On the first board 0,1>1,1 makes AAA in row 0, and 2,2>3,2 makes CCC in row 3, columns 1 to 3. A
// goal of C favours the second; tiles J under row 0 favour the first. The crate at 2,1 touches the
// line of C from above at 3,1 and is not next to the line of A.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalChoice,
    ::testing::Values(GoalCase{"PieceInTheLine", "ABAE/CADB/EBCE/DCEC", "", {{{"C", 3}}, {}}, "2,2>3,2"},
                      GoalCase{"TileUnderTheLine", "ABAE/CADB/EBCE/DCEC", "JJJX/XXXX/XXXX/XXXX", {{}, {{"J", 3}}},
                               "0,1>1,1"},
                      GoalCase{"CrateBesideTheLine", "ABAE/CADB/EWCE/DCEC", "", {{{"W", 1}}, {}}, "2,2>3,2"}),
    [](const ::testing::TestParamInfo<GoalCase>& param) { return std::string(param.param.name); });

TEST_F(BotChoice, TiesAreBrokenByTheSeedAndTheSameSeedChoosesAlike) {
    kpxtest::MatchAtlas* atlas = board("ABAE/CADB/EBCE/DCEC");
    const BoardKeys keys = BoardKeys::read(*atlas);
    std::set<std::string> chosen;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        // Two bots with one seed are asked four times each about the same unchanged board.
        // Comparing the sequences covers the later draws as well as the first.
        Bot first(seed), second(seed);
        std::string a, b;
        for (int i = 0; i < 4; ++i) {
            a += kpxtest::swapText(*first.choose(keys, {})) + " ";
            b += kpxtest::swapText(*second.choose(keys, {})) + " ";
        }
        EXPECT_EQ(a, b) << seed;
        chosen.insert(a);
    }
    // Without this, a bot that ignored its seed would pass.
    EXPECT_GT(chosen.size(), 1u);
}

TEST_F(BotChoice, NoLegalSwapNoChoice) { EXPECT_EQ(choice(board("ABCD/CDAB/ABCD")), "none"); }

struct DragCase {
    const char* name;
    const char* pieces;
    kpxbot::Cell from;
    kpxbot::Cell to;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class BotDrag : public BotTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BotDrag, LandsOnTheTwoCellsAndWaitsForTheBoardToSettle) {
    const DragCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = board(c.pieces);
    ASSERT_TRUE(host->runUntil([&] { return Bot::boardAtRest(*atlas); }, 10));
    // The pointers are kept from before the drag, so the checks below show that the very pieces
    // changed places, not merely their letters.
    const kpx_Obj* dragged = atlas->getObj(c.from.row, c.from.col);
    const kpx_Obj* other = atlas->getObj(c.to.row, c.to.col);
    kpxbot::SwapOutcome swap;
    swap.from = c.from;
    swap.to = c.to;
    kpxbot::Finger finger(*host);
    Bot::perform(*atlas, swap, finger);
    EXPECT_EQ(atlas->moves, 1);
    EXPECT_EQ(atlas->getObj(c.to.row, c.to.col), dragged);
    EXPECT_EQ(atlas->getObj(c.from.row, c.from.col), other);
    // The swap makes a line, so the board must still be busy when perform() returns; the wait that
    // follows is left to the caller.
    EXPECT_FALSE(Bot::boardAtRest(*atlas));
    EXPECT_TRUE(host->runUntil([&] { return Bot::boardAtRest(*atlas); }, 600)) << describe(atlas);
    // At least three, since pieces that fall into place can form further lines.
    EXPECT_GE(atlas->removedObjs.size(), 3u);
}

// Two swaps, each dragged from both ends. Down and Up exchange 0,1 and 1,1, which makes AAA in row
// 0; Right and Left exchange 0,0 and 0,1, which makes AAA in column 0.
INSTANTIATE_TEST_SUITE_P(Directions, BotDrag,
                         ::testing::Values(DragCase{"Down", "ABAC/CADB/DCBD", {0, 1}, {1, 1}},
                                           DragCase{"Up", "ABAC/CADB/DCBD", {1, 1}, {0, 1}},
                                           DragCase{"Right", "CADB/ABCD/ADBC", {0, 0}, {0, 1}},
                                           DragCase{"Left", "CADB/ABCD/ADBC", {0, 1}, {0, 0}}),
                         [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

}  // namespace
