// The bot on line-mode boards: the path it chooses (goals first, then length) and the stroke
// that draws it through the real board.
#include "bot/Paths.h"

#include <gtest/gtest.h>

#include "BotFixture.h"
#include "bot/Bot.h"
#include "kpx_LineMode.h"

namespace {

using kpxbot::BoardKeys;
using kpxbot::Goals;

class BotPaths : public kpxtest::BotTest {
protected:
    kpxtest::MatchAtlas* lineBoard(const std::string& pieces) {
        std::vector<std::string> tiles = kpxtest::split(pieces);
        for (std::string& row : tiles) row.assign(row.size(), 'X');
        kpxtest::LevelText text = kpxtest::level(tiles, kpxtest::split(pieces));
        text.removeType = 1;
        return build(text);
    }
    static std::string pathText(const kpxbot::Path& path) {
        std::string text;
        for (kpxbot::Cell cell : path) text += (text.empty() ? "" : " ") + kpxtest::cellText(cell);
        return text.empty() ? "none" : text;
    }
};

struct ChoiceCase {
    const char* name;
    const char* pieces;
    Goals goals;
    const char* expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class PathChoice : public BotPaths, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PathChoice, TheBotDrawsThePathThatReachesMostGoalsThenTheLongest) {
    const ChoiceCase& c = GetParam();
    const BoardKeys keys = BoardKeys::read(*lineBoard(c.pieces));
    const kpxbot::Path path = kpxbot::bestPath(keys, c.goals);
    EXPECT_EQ(pathText(path), c.expected);
    if (!path.empty()) {
        EXPECT_TRUE(kpxbot::isDrawable(keys, path));
    }
}

// "WACD/AACD/BBBB": the A path touches the crate in the corner; the B row is longer.
INSTANTIATE_TEST_SUITE_P(
    Boards, PathChoice,
    ::testing::Values(ChoiceCase{"TheLongestWithoutGoals", "AABC/CADB/DCAB", {}, "0,0 0,1 1,1 2,2"},
                      ChoiceCase{"AGoalPieceBeatsLength", "AABC/CADB/DCAB", {{{"B", 3}}, {}}, "0,2 1,3 2,3"},
                      ChoiceCase{"AGoalCrateBesideBeatsLength", "WACD/AACD/BBBB", {{{"W", 1}}, {}}, "0,1 1,0 1,1"},
                      ChoiceCase{"ALongerRowWhenTheCrateIsNoGoal", "WACD/AACD/BBBB", {}, "2,0 2,1 2,2 2,3"},
                      ChoiceCase{"NoThreeTogetherNoPath", "ABCD/CDAB/ABCD", {}, "none"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

TEST_F(BotPaths, OnlyPathsAPlayerCouldDrawAreDrawable) {
    const BoardKeys keys = BoardKeys::read(*lineBoard("AABC/WADB/DCAB"));
    EXPECT_TRUE(kpxbot::isDrawable(keys, {{0, 0}, {0, 1}, {1, 1}, {2, 2}}));
    EXPECT_FALSE(kpxbot::isDrawable(keys, {{0, 0}, {1, 1}, {0, 0}}));  // a cell twice
    EXPECT_FALSE(kpxbot::isDrawable(keys, {{0, 0}, {2, 2}}));          // not neighbours
    EXPECT_FALSE(kpxbot::isDrawable(keys, {{0, 0}, {1, 0}}));          // a crate
    EXPECT_FALSE(kpxbot::isDrawable(keys, {{0, 2}, {1, 1}}));          // another colour
}

// The finger goes down on the first piece, through each centre, and up on the last: the path is
// removed for one move, and the board comes to rest again for the next one.
TEST_F(BotPaths, TheBotsStrokeDrawsItsPathOnTheBoard) {
    kpxtest::MatchAtlas* atlas = lineBoard("BCDEB/CAEBD/DCAAE/EDBCA");
    ASSERT_TRUE(host->runUntil([&] { return kpxbot::Bot::boardAtRest(*atlas); }, 10));
    const std::string path = pathText(kpxbot::bestPath(BoardKeys::read(*atlas), {}));
    ASSERT_EQ(path, "1,1 2,2 2,3 3,4");
    kpxbot::Finger finger(*host);
    kpxbot::Bot bot(1);
    ASSERT_TRUE(bot.playMove(*atlas, {}, finger));
    EXPECT_EQ(atlas->moves, 1);
    EXPECT_EQ(atlas->removedObjs, (std::vector<std::string>{"A", "A", "A", "A"}));
    EXPECT_TRUE(host->runUntil([&] { return kpxbot::Bot::boardAtRest(*atlas); }, 600)) << describe(atlas);
}

}  // namespace
