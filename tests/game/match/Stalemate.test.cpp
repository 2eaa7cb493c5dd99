// The move search, the dead-board check and its reshuffle (with the bounded deal), and the idle
// hint. Crates (W: cannot move, cannot match) fill the search boards, so each board has exactly
// the move it shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

std::vector<std::string> allTiles(const std::vector<std::string>& pieces) {
    return std::vector<std::string>(pieces.size(), std::string(pieces[0].size(), 'X'));
}

struct SearchCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> specials;  // empty: none
    std::vector<std::string> overlays;  // empty: none
    const char* move;                   // the pieces shown, as cellsOf(); "" for a dead board
};

class MoveSearch : public kpxtest::MatchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MoveSearch, FindsTheFirstMoveAndBothRuleSetsAgree) {
    const SearchCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = build(level(allTiles(c.pieces), c.pieces, c.overlays), c.specials);
    kpx_MoveMode* mode = atlas->mode();
    EXPECT_EQ(cellsOf(kpx_MoveSearch::firstMove(*mode, *atlas, kpx_MoveSearch::kStalemate)), c.move);
    EXPECT_EQ(cellsOf(kpx_MoveSearch::firstMove(*mode, *atlas, kpx_MoveSearch::kHint)), c.move);
    EXPECT_EQ(mode->CheckGameStalemate(), *c.move != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MoveSearch,
    ::testing::Values(
        SearchCase{"PairRightTargetLeft", {"WAWW", "WCAA", "WWWW"}, {}, {}, "1,2 1,3 0,1"},
        SearchCase{"PairLeftTargetRight", {"WWWW", "AACW", "WWAW"}, {}, {}, "1,1 1,0 2,2"},
        SearchCase{"PairAboveTargetBelow", {"WAW", "WAW", "WCA", "WWW"}, {}, {}, "1,1 0,1 2,2"},
        SearchCase{"PairBelowTargetAbove", {"WWW", "ACW", "WAW", "WAW"}, {}, {}, "2,1 3,1 1,0"},
        SearchCase{"SplitAcross", {"WWW", "ACA", "WAW"}, {}, {}, "1,0 1,2 2,1"},
        SearchCase{"SplitDown", {"WAW", "WCA", "WAW"}, {}, {}, "0,1 2,1 1,2"},
        // Candidates off the board are passed over, not the whole pattern.
        SearchCase{"AtTheBoardsEdge", {"ACAA", "WWWW"}, {}, {}, "0,2 0,3 0,0"},
        SearchCase{"ClearerBesideAPieceThatCanHostASpecial", {"WWW", "WNA", "WWW"}, {}, {}, "1,1 1,2"},
        SearchCase{"TwoRowBlastsSideBySide", {"WWW", "ABW", "WWW"}, {"...", "--.", "..."}, {}, "1,0 1,1"},
        SearchCase{"ClearerBesideCratesOnly", {"WWW", "WNW", "WWW"}, {}, {}, ""},
        SearchCase{"APieceThatWouldCompleteTheLineIsLocked", {"WAWW", "WCAA", "WWWW"}, {}, {".L..", "....", "...."}, ""},
        // The only move is a vertical pattern whose anchors stand in the last column.
        SearchCase{"OnlyAVerticalPatternInTheLastColumn", {"WWA", "WWA", "WAC", "WWW"}, {}, {}, ""}),
    [](const ::testing::TestParamInfo<SearchCase>& p) { return p.param.name; });

class Stalemate : public kpxtest::MatchTest {
protected:
    static std::string multiset(const kpx_Atlas* atlas) {
        std::string keys = kinds(atlas);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    static bool anyMoveAction(const kpx_Atlas* atlas) {
        for (int r = 0; r < atlas->getRows(); ++r)
            for (int c = 0; c < atlas->getCols(); ++c)
                if (const kpx_Obj* obj = atlas->getObj(r, c); obj && obj->getActionByTag(kpx_RemoveLogic::kMoveTag))
                    return true;
        return false;
    }
    // Frames until a reshuffle that has started is over (its growth ended).
    bool runReshuffle(const kpx_Atlas* atlas) {
        if (!host->runUntil([&] { return atlas->getLogic()->isStalemateMoving(); }, 10)) return false;
        return host->runUntil([&] { return !atlas->getLogic()->isStalemateMoving() && !anyMoveAction(atlas); }, 200);
    }
    static void expectSettled(kpx_Atlas* atlas) {
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                const kpx_Obj* obj = atlas->getObj(r, c);
                if (!obj) continue;
                EXPECT_EQ(obj->getPosition(), atlas->positionOfItem(r, c)) << r << "," << c;
                EXPECT_FLOAT_EQ(obj->getScale(), obj->getScaleFactor()) << r << "," << c;
                EXPECT_EQ(obj->getRow(), r);
                EXPECT_EQ(obj->getCol(), c);
            }
        }
    }
};

TEST_F(Stalemate, ADeadBoardIsDealtAgainAmongItsOwnCellsUntilAMoveExists) {
    const std::vector<std::string> pieces = {"AAB", "BWC", "ABC"};
    kpxtest::MatchAtlas* atlas = build(level(allTiles(pieces), pieces));
    kpx_Obj* crate = atlas->getObj(1, 1);
    const std::string before = multiset(atlas);
    ASSERT_FALSE(atlas->mode()->CheckGameStalemate());
    engine::LogCapture log;
    frames(29);  // half a second before anything moves
    EXPECT_TRUE(atlas->getLogic()->isStalemateMoving());
    EXPECT_FALSE(anyMoveAction(atlas));
    frames(3);
    EXPECT_TRUE(anyMoveAction(atlas));  // shrinking and turning
    ASSERT_TRUE(host->runUntil([&] { return !atlas->getLogic()->isStalemateMoving() && !anyMoveAction(atlas); }, 200));

    EXPECT_TRUE(atlas->mode()->CheckGameStalemate()) << kinds(atlas);
    EXPECT_EQ(multiset(atlas), before) << kinds(atlas);
    EXPECT_EQ(atlas->getObj(1, 1), crate);
    expectSettled(atlas);
    EXPECT_EQ(log.count("gave no move"), 0);
}

// The shrink starts from a delayed call with no piece changing cell: a board found still before
// it must not be taken as still while the pieces shrink (touches are decided at a frame's start).
TEST_F(Stalemate, NoTouchIsTakenWhileAReshuffleMovesThePieces) {
    const std::vector<std::string> pieces = {"AAB", "BWC", "ABC"};
    kpxtest::MatchAtlas* atlas = build(level(allTiles(pieces), pieces));
    int movingFrames = 0;
    ASSERT_TRUE(host->runUntil(
        [&] {
            if (!anyMoveAction(atlas)) return movingFrames > 0;
            if (movingFrames++ > 0) {
                EXPECT_FALSE(atlas->mode()->getCanTouch()) << movingFrames;
            }
            return false;
        },
        200));
    EXPECT_GT(movingFrames, 20);
}

TEST_F(Stalemate, AFinishedGameCountsAsHavingAMoveAndACompletedOneStopsAReshuffle) {
    const std::vector<std::string> pieces = {"AAB", "BWC", "ABC"};
    kpxtest::MatchAtlas* atlas = build(level(allTiles(pieces), pieces));
    kpx_UserData::sharedUserData()->setisGameFinished(true);
    EXPECT_TRUE(atlas->mode()->CheckGameStalemate());
    kpx_UserData::sharedUserData()->setisGameFinished(false);
    frames(2);
    ASSERT_TRUE(atlas->getLogic()->isStalemateMoving());
    kpx_UserData::sharedUserData()->setisGameCompleted(true);
    for (int frame = 0; frame < 120; ++frame) {  // checked again every half second, never shrunk
        frames(1);
        ASSERT_FALSE(anyMoveAction(atlas)) << frame;
    }
    expectSettled(atlas);
}

struct DeadCase {
    const char* name;
    std::vector<std::string> pieces;
};

class NoDealGivesAMove : public Stalemate, public ::testing::WithParamInterface<DeadCase> {};

// The deal is bounded: the last deal stays, once logged, and the board is not dealt again
// until it changes.
TEST_P(NoDealGivesAMove, TheReshuffleEndsWithTheLastDealAndTheGameGoesOn) {
    const DeadCase& c = GetParam();
    kpxtest::MatchAtlas* atlas = build(level(allTiles(c.pieces), c.pieces));
    const std::string before = multiset(atlas);
    engine::LogCapture log;
    ASSERT_TRUE(runReshuffle(atlas));
    EXPECT_EQ(log.count("gave no move"), 1);
    EXPECT_EQ(multiset(atlas), before);
    expectSettled(atlas);

    frames(180);
    EXPECT_FALSE(atlas->getLogic()->isStalemateMoving());
    EXPECT_FALSE(anyMoveAction(atlas));
    EXPECT_EQ(log.count("gave no move"), 1);
    EXPECT_TRUE(atlas->mode()->getCanTouch());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, NoDealGivesAMove,
    ::testing::Values(DeadCase{"EachColourOnFewerThanThreeCells", {"ABC", "DEF", "ABC"}},
                      DeadCase{"TwoColoursOnly", {"AB", "BA"}},
                      DeadCase{"AllCratesButTwoCells", {"WWW", "WAB", "WWW"}}),
    [](const ::testing::TestParamInfo<DeadCase>& p) { return p.param.name; });

const std::vector<std::string> kOneMove = {"WAWW", "WCAA", "WWWW"};
const std::vector<std::string> kDead = {"ABC", "DEF", "ABC"};

TEST_F(Stalemate, ABoardLeftAsDealtIsLookedAtAgainOnceItChanges) {
    const std::vector<std::string> pieces = {"WWW", "WAB", "WWW"};
    kpxtest::MatchAtlas* atlas = build(level(allTiles(pieces), pieces));
    engine::LogCapture log;
    ASSERT_TRUE(runReshuffle(atlas));
    ASSERT_EQ(log.count("gave no move"), 1);
    kpx_Obj* piece = atlas->getObj(1, 1);  // A or B, wherever the deal left them
    ASSERT_NE(piece, nullptr);
    piece->RemoveGameObj();  // nothing refills a cell under a crate
    ASSERT_TRUE(runReshuffle(atlas)) << kinds(atlas);
    EXPECT_EQ(log.count("gave no move"), 2);
}

class Hint : public kpxtest::MatchTest {
protected:
    static bool pulsing(const kpx_Obj* obj) { return obj->getScale() > obj->getScaleFactor() + 0.01f; }
};

TEST_F(Hint, AfterFiveIdleSecondsTheFirstMovePulsesOnceAndAgainFiveSecondsLater) {
    kpxtest::MatchAtlas* atlas = build(level(allTiles(kOneMove), kOneMove));
    frames(298);
    EXPECT_EQ(countSounds(sounds, "tips"), 0);
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "tips") > 0; }, 4));
    frames(6);
    EXPECT_TRUE(pulsing(atlas->getObj(1, 2)));
    EXPECT_TRUE(pulsing(atlas->getObj(1, 3)));
    EXPECT_TRUE(pulsing(atlas->getObj(0, 1)));
    EXPECT_FALSE(pulsing(atlas->getObj(1, 1)));  // the piece that would be swapped away
    frames(24);
    EXPECT_FALSE(pulsing(atlas->getObj(1, 2)));
    frames(270);
    EXPECT_EQ(countSounds(sounds, "tips"), 2);
    frames(6);  // the second pulse runs the first one's actions again
    EXPECT_TRUE(pulsing(atlas->getObj(1, 2)));
    frames(24);
    EXPECT_FLOAT_EQ(atlas->getObj(1, 2)->getScale(), atlas->getObj(1, 2)->getScaleFactor());
}

TEST_F(Hint, APulseStillRunningIsNotTakenOverByTheNextOne) {
    kpxtest::MatchAtlas* atlas = build(level(allTiles(kOneMove), kOneMove));
    kpx_Obj* once = atlas->getObj(1, 2);
    kpx_Obj* twice = atlas->getObj(1, 3);
    atlas->mode()->playTipsAnim({once, twice});
    atlas->mode()->playTipsAnim({twice});
    frames(6);
    EXPECT_TRUE(pulsing(once));
    EXPECT_TRUE(pulsing(twice));
    frames(24);  // both back at rest: the first pulse on `once` was left to run its course
    EXPECT_FLOAT_EQ(once->getScale(), once->getScaleFactor());
    EXPECT_FLOAT_EQ(twice->getScale(), twice->getScaleFactor());
}

TEST_F(Hint, ASwapAttemptRestartsTheFiveSeconds) {
    kpxtest::MatchAtlas* atlas = build(level(allTiles(kOneMove), kOneMove));
    frames(120);
    drag(atlas, 1, 1, 1, 2);  // no line: refused, but an attempt
    ASSERT_EQ(countSounds(sounds, "error"), 1);
    frames(290);
    EXPECT_EQ(countSounds(sounds, "tips"), 0);
    EXPECT_TRUE(host->runUntil([&] { return countSounds(sounds, "tips") > 0; }, 20));
}

TEST_F(Hint, NothingIsShownWithoutAMoveOrOnceTheGameIsFinished) {
    kpxtest::MatchAtlas* dead = build(level(allTiles(kDead), kDead));
    dead->mode()->autoTips();
    EXPECT_EQ(countSounds(sounds, "tips"), 0);
    dead->removeFromParent();

    build(level(allTiles(kOneMove), kOneMove));
    kpx_UserData::sharedUserData()->setisGameFinished(true);
    frames(320);
    EXPECT_EQ(countSounds(sounds, "tips"), 0);
}

}  // namespace
