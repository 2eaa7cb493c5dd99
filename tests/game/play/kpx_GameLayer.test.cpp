// The HUD: the top panel from its layout, goal icons and their flights, score and stars, the
// clock of time levels and the time bonus.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "kpx_TutorialManager.h"

namespace {

using kpxtest::collect;
using kpxtest::level;
using kpxtest::moves;
using kpxtest::seconds;
using kpxtest::threeByThree;

class Hud : public kpxtest::PlayTest {
protected:
    engine::ui::Widget* widget(const char* name) const { return engine::ui::findWidgetByName(hud, name); }
    std::string text(const char* name) const {
        auto* label = dynamic_cast<engine::ui::LabelAtlas*>(widget(name));
        return label ? label->getText() : "?";
    }
    // What an icon shows: its count, or "tick" once its goal is met.
    static std::string iconShows(const engine::Node* icon) {
        if (icon->getChildByTag(200)->isVisible()) return "tick";
        const auto* label = static_cast<const engine::LabelAtlas*>(icon->getChildByTag(100));
        return label->isVisible() ? label->getString() : "-";
    }
};

TEST_F(Hud, TheTopPanelShowsTheLevelTheLimitAndNoStars) {
    struct Case {
        kpxtest::Objective goal;
        bool movesShown;
        int levelMode;
    };
    for (const Case& c : {Case{moves(25), true, 1}, Case{seconds(60), false, 0}}) {
        SCOPED_TRACE(c.goal.limitKind);
        progress()->SetLevelMode(0);
        play(threeByThree(), c.goal, 5);
        EXPECT_EQ(text("AtlasLabel_gameLevel"), "5");
        EXPECT_EQ(text("AtlasLabel_score"), "0");
        EXPECT_EQ(hud->getCounterText(), std::to_string(c.goal.limit));
        EXPECT_EQ(widget("game_move")->isVisible(), c.movesShown);
        EXPECT_EQ(widget("game_time")->isVisible(), !c.movesShown);
        for (const char* star : {"game_1star", "game_2star", "game_3star"}) EXPECT_FALSE(widget(star)->isVisible());
        EXPECT_EQ(static_cast<engine::ui::LoadingBar*>(widget("ProgressBar_Fraction_1"))->getPercent(), 0);
        EXPECT_EQ(text("AtlasLabel_28"), "0:1000000");  // the score goal
        EXPECT_TRUE(widget("AtlasLabel_28")->isVisible());
        EXPECT_EQ(progress()->GetLevelMode(), c.levelMode);
        // The counter's frame is the tutorial's area of the limit.
        const engine::Vec2 frame = widget("Image_21")->getWorldPosition();
        const engine::Rect area = c.movesShown ? kpx_TutorialManager::getInstance()->getMoveAreaRect()
                                               : kpx_TutorialManager::getInstance()->getTimeAreaRect();
        EXPECT_EQ(area, engine::Rect(frame.x - 80, frame.y - 90, 160, 180));
        EXPECT_GT(hud->getTopHeight(), 100);
        EXPECT_LT(hud->getTopHeight(), 300);  // the board starts 300 below the top
        game->removeFromParent();
    }
}

TEST_F(Hud, GoalIconsSitInThePanelWithTheirCounts) {
    play(threeByThree(), collect(20, R"({"A": 3, "C": 2})"));
    const auto& icons = hud->getObjGoalIcons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->getRecord().Key, "A");
    EXPECT_EQ(iconShows(icons[0]), "3");
    EXPECT_EQ(iconShows(icons[1]), "2");
    EXPECT_EQ(icons[0]->getPosition(), widget("it1")->getWorldPosition());
    EXPECT_EQ(icons[1]->getPosition(), widget("it2")->getWorldPosition());
    EXPECT_FALSE(widget("AtlasLabel_28")->isVisible());
    game->removeFromParent();

    play(threeByThree(), collect(20, R"({"A": 3})"));
    ASSERT_EQ(hud->getObjGoalIcons().size(), 1u);
    EXPECT_EQ(hud->getObjGoalIcons()[0]->getPosition(), widget("muban")->getWorldPosition());
}

// Every copy flies, as the count arrived counts only on landing; the icon counts down with the
// landings and ticks at the third.
TEST_F(Hud, FiveGoalPiecesForThreeRequiredCountTwoOneThenTheTick) {
    play(level({"XXXXX", "XXXXX"}, {"AABAA", "CDADC"}), collect(20, R"({"A": 3})"));
    startPlay();
    kpx_Obj* icon = hud->getObjGoalIcons().front();
    int n = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            kpx_Obj* piece = board_->getObj(r, c);
            if (piece->getRecord().Key != "A") continue;
            piece->setRemoveNum(n++);  // as one removal staggers its pieces
            game->RemoveObj(piece);
        }
    }
    ASSERT_EQ(n, 5);
    EXPECT_EQ(icon->gettargetNowNum2(), 5);
    EXPECT_TRUE(hud->goalsMet());

    std::vector<std::string> shown{iconShows(icon)};
    host->runUntil(
        [&] {
            if (iconShows(icon) != shown.back()) shown.push_back(iconShows(icon));
            return icon->gettargetNowNum() == 5 && icon->numberOfRunningActions() == 0;
        },
        300);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "tick"}));
    EXPECT_EQ(icon->gettargetNowNum(), 5);
    EXPECT_EQ(played("collect"), 2);
    EXPECT_EQ(played("complete"), 1);
}

// A cleared goal tile flies to its icon; once the goal is met the other tiles of that kind turn
// back into plain cells.
TEST_F(Hud, MeetingATileGoalTurnsTheRestOfThatKindPlain) {
    play(level({"JXX", "XXX", "XXJ"}, {"ABA", "CAD", "DCE"}), kpxtest::Objective{1, 20, 3, R"({"J": 1})"});
    startPlay();
    kpx_Grid* icon = hud->getGridGoalIcons().front();
    swap(0, 1, 1, 1);  // the line runs over the jelly at (0, 0)
    ASSERT_TRUE(host->runUntil([&] { return icon->gettargetNowNum2() == 1; }, 60));
    ASSERT_TRUE(host->runUntil([&] { return board_->getGrid(2, 2)->getRecord().Key == "X"; }, 120));
    EXPECT_TRUE(host->runUntil([&] { return iconShows(icon) == "tick"; }, 120));
    EXPECT_TRUE(runUntilScreen());
    EXPECT_EQ(openScreen(), "win");
}

struct StarCase {
    const char* name;
    std::vector<std::pair<int, bool>> scores;  // points, fixed (else a removed piece's own)
    std::array<bool, 3> shown;
    std::array<bool, 3> popped;
    int stars;
    int bar;
};

TEST_F(Hud, StarsPopWhenTheBarReachesTheirWindow) {
    const StarCase cases[] = {
        {"a third", {{100, false}}, {true, false, false}, {true, false, false}, 1, 33},
        {"past the first window", {{150, false}}, {false, false, false}, {false, false, false}, 0, 49},
        {"fixed points reach further", {{150, true}}, {true, false, false}, {true, false, false}, 1, 49},
        {"the second shows the first", {{150, false}, {100, false}}, {true, true, false}, {false, true, false}, 2, 83},
        {"above the top score", {{350, false}}, {true, true, true}, {false, false, true}, 3, 0},
        {"a fixed jump to the top", {{300, true}}, {true, true, true}, {false, false, true}, 3, 100},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.name);
        kpxtest::Objective goal = moves(20);
        goal.mastery = {100, 200, 300};
        play(threeByThree(), goal);
        kpx_Obj* piece = board_->getObj(0, 0);
        for (const auto& [points, fixed] : c.scores) {
            piece->setScore(points);
            fixed ? hud->showScore(points, piece) : hud->showScore(piece);
        }
        const char* names[3] = {"game_1star", "game_2star", "game_3star"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(widget(names[i])->isVisible(), c.shown[i]) << names[i];
            EXPECT_EQ(widget(names[i])->numberOfRunningActions() > 0, c.popped[i]) << names[i];
        }
        EXPECT_EQ(hud->getStars(), c.stars);
        EXPECT_EQ(static_cast<engine::ui::LoadingBar*>(widget("ProgressBar_Fraction_1"))->getPercent(), c.bar);
        game->removeFromParent();
    }
}

TEST_F(Hud, AScoreIsShownAtThePieceAndAdded) {
    play(threeByThree(), moves(20));
    kpx_Obj* piece = board_->getObj(0, 0);
    piece->setScore(25);
    hud->RemoveObj(piece);
    hud->showScore(0, piece);  // nothing to show
    EXPECT_EQ(hud->getScore(), 25);
    EXPECT_EQ(text("AtlasLabel_score"), "25");
    EXPECT_EQ(text("AtlasLabel_28"), "25:1000000");
    const auto* shownAt = static_cast<engine::LabelAtlas*>(hud->getChildByTag(100));
    ASSERT_NE(shownAt, nullptr);
    EXPECT_EQ(shownAt->getString(), "25");
    EXPECT_EQ(shownAt->getPosition(), piece->getPosition());
    EXPECT_EQ(shownAt->getColor(), (engine::Color3B{255, 0, 0}));  // the piece's score colour
    frames(45);  // it rises, fades and goes
    EXPECT_EQ(hud->getChildByTag(100), nullptr);
}

struct LineScore {
    const char* name;
    kpxtest::LevelText board;
    int row, col, toRow, toCol;
    int score;
};
void PrintTo(const LineScore& c, std::ostream* os) { *os << c.name; }

class LineScores : public Hud, public ::testing::WithParamInterface<LineScore> {};

// The piece that becomes a line's special counts too: it reports its removal as the special is
// made, so its score must be written before.
TEST_P(LineScores, EveryPieceOfALineMadeByASwapCountsItsLineScore) {
    play(GetParam().board, moves(20));
    startPlay();
    swap(GetParam().row, GetParam().col, GetParam().toRow, GetParam().toCol);
    frames(16);  // the line's removals have started; the refill has not matched anything yet
    EXPECT_EQ(hud->getScore(), GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineScores,
    ::testing::Values(LineScore{"three", threeByThree(), 0, 1, 1, 1, 3 * 10},
                      LineScore{"four", level({"XXXX", "XXXX", "XXXX"}, {"ABAA", "CADB", "DCEC"}), 0, 1, 1, 1, 4 * 15}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(Hud, TheClockWaitsForTheFirstMoveAndWarnsInTheLastTenSeconds) {
    play(threeByThree(), seconds(12));
    startPlay();
    frames(300);  // an idle player
    EXPECT_EQ(hud->getTimeLeft(), 12);
    EXPECT_FALSE(hud->isClockStarted());
    EXPECT_EQ(hud->getMovesLeft(), 0);

    swap(0, 1, 1, 1);
    EXPECT_TRUE(hud->isClockStarted());
    ASSERT_TRUE(host->runUntil([&] { return hud->getTimeLeft() == 10; }, 130));
    EXPECT_EQ(hud->getCounterText(), "10");
    EXPECT_EQ(played("timeWarning"), 1);

    ASSERT_TRUE(host->runUntil([&] { return hud->isOutOfLimit(); }, 700));
    EXPECT_EQ(hud->getTimeLeft(), 0);
    EXPECT_EQ(hud->getCounterText(), "0");
    EXPECT_EQ(played("timeWarning"), 10);  // 10 down to 1, not at 0
    frames(120);
    EXPECT_EQ(hud->getTimeLeft(), 0);  // the clock has stopped
}

// A clock piece's two seconds come once; its bubble flies to the counter and goes.
TEST_F(Hud, AClockPieceAddsTwoSecondsOnce) {
    play(level({"XXX", "XXX", "XXX"}, {"ABA", "CtD", "DCE"}), seconds(30));
    startPlay();
    swap(0, 1, 1, 1);  // the clock piece goes with the line
    std::vector<int> gains;
    int last = hud->getTimeLeft();
    frames(1);
    host->runUntil(
        [&] {
            if (hud->getTimeLeft() > last) gains.push_back(hud->getTimeLeft() - last);
            last = hud->getTimeLeft();
            return false;
        },
        120);
    EXPECT_EQ(gains, std::vector<int>{2});
    EXPECT_EQ(played("addTime"), 1);
    for (engine::Node* child : hud->getChildren()) EXPECT_NE(child->getZOrder(), kpx_GameLayer::kFlightZOrder);
}

}  // namespace
