// The HUD: the top panel from its layout, goal icons and their flights, score and stars, the
// clock of time levels and the time bonus.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/core/Actions.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "kpx_TutorialManager.h"
#include "support/ScreenShapes.h"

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

// On the screen: `local` of the node's own space (an icon's picture is centred on its origin).
engine::Rect onScreen(const engine::Node* node, const engine::Rect& local) {
    const engine::Vec2 a = node->convertToWorldSpace(local.origin);
    const engine::Vec2 b = node->convertToWorldSpace(local.origin + engine::Vec2(local.size.width, local.size.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
engine::Rect pictureOf(const engine::Node* icon) {
    const engine::Size size = icon->getContentSize();
    return onScreen(icon, {-size.width / 2, -size.height / 2, size.width, size.height});
}
engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return onScreen(node, {0, 0, size.width, size.height});
}
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.01f;
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

struct GoalRow {
    const char* name;
    kpxtest::LevelText board;
    kpxtest::Objective goal;
    std::vector<std::string> counts;
};
void PrintTo(const GoalRow& c, std::ostream* os) { *os << c.name; }

class GoalRows : public Hud, public ::testing::WithParamInterface<GoalRow> {
protected:
    std::vector<engine::Node*> icons() const {
        std::vector<engine::Node*> all(hud->getObjGoalIcons().begin(), hud->getObjGoalIcons().end());
        all.insert(all.end(), hud->getGridGoalIcons().begin(), hud->getGridGoalIcons().end());
        return all;
    }
};

// Legible at a glance: every icon at least 56 across, its count (and the tick that takes its
// place) under it and never over it, the row centred on the goal plate and inside it, and the
// tutorial's goal area around all of it.
TEST_P(GoalRows, IconsAreLargeWithTheirCountsUnderThemAndTheRowCentredOnThePlate) {
    play(GetParam().board, GetParam().goal);
    const std::vector<engine::Node*> row = icons();
    ASSERT_EQ(row.size(), GetParam().counts.size());
    const engine::Rect plate = boxOf(widget("goal"));
    const engine::Rect area = kpx_TutorialManager::getInstance()->getTargetAreaRect();
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(iconShows(row[i]), GetParam().counts[i]);
        const engine::Rect picture = pictureOf(row[i]);
        EXPECT_GE(picture.size.width, 56);
        EXPECT_GE(picture.size.height, 56);
        for (const engine::Node* under : {row[i]->getChildByTag(100), row[i]->getChildByTag(200)}) {
            const engine::Rect box = boxOf(under);
            EXPECT_LE(box.maxY(), picture.minY());
            EXPECT_NEAR(box.midX(), picture.midX(), 0.01);
            EXPECT_GE(box.size.height, 20);
            EXPECT_TRUE(inside(box, plate));
            EXPECT_TRUE(inside(box, area));
        }
        EXPECT_TRUE(inside(picture, plate));
        EXPECT_TRUE(inside(picture, area));
        if (i > 0) {
            EXPECT_GE(picture.minX(), pictureOf(row[i - 1]).maxX() - 0.01);
        }
    }
    EXPECT_NEAR((pictureOf(row.front()).minX() + pictureOf(row.back()).maxX()) / 2, plate.midX(), 0.01);
    EXPECT_FALSE(widget("AtlasLabel_28")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalRows,
    ::testing::Values(GoalRow{"onePiece", threeByThree(), collect(20, R"({"A": 3})"), {"3"}},
                      GoalRow{"twoPieces", threeByThree(), collect(20, R"({"A": 3, "C": 2})"), {"3", "2"}},
                      GoalRow{"fourPiecesWithLongCounts", threeByThree(),
                              collect(20, R"({"A": 100, "B": 25, "C": 2, "D": 7})"), {"100", "25", "2", "7"}},
                      GoalRow{"twoTiles", level({"JXX", "XKX", "XXJ"}, {"ABA", "CAD", "DCE"}),
                              kpxtest::Objective{1, 20, 3, R"({"J": 2, "K": 1})"}, {"2", "1"}}),
    [](const auto& named) { return std::string(named.param.name); });

class HudOnScreens : public Hud, public ::testing::WithParamInterface<kpxtest::ScreenShape> {
protected:
    void SetUp() override {
        Hud::SetUp();
        GetParam().use();
    }
};

// The left column reads "Level" over its number and "Score" over its number on one axis, clear of
// the pause button and of the goal plate even with a six-digit score; the limit's caption and
// count sit inside the counter's blue face, not on its rim; all of it on the screen.
TEST_P(HudOnScreens, TheCaptionsShareAColumnAndTheLimitSitsInsideItsCounter) {
    play(threeByThree(), moves(25), 7);
    widget("AtlasLabel_score")->setVisible(true);
    static_cast<engine::ui::LabelAtlas*>(widget("AtlasLabel_score"))->setText("999999");
    const engine::Size visible = director().getVisibleSize();
    const engine::Rect screen(0, 0, visible.width, visible.height);
    const engine::Rect pause = boxOf(widget("btn_paused"));
    const engine::Rect plate = boxOf(widget("goal"));
    const float column = boxOf(widget("game_level")).midX();
    const char* left[] = {"game_level", "AtlasLabel_gameLevel", "game_score", "AtlasLabel_score"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(left[i]);
        const engine::Rect box = boxOf(widget(left[i]));
        EXPECT_NEAR(box.midX(), column, 0.01);
        EXPECT_FALSE(box.intersects(pause));
        EXPECT_LE(box.maxX(), plate.minX());
        EXPECT_TRUE(inside(box, screen));
        if (i > 0) {
            EXPECT_LE(box.maxY(), boxOf(widget(left[i - 1])).minY() + 0.01);
        }
    }
    const engine::Rect counter = boxOf(widget("Image_21"));
    const float face = 64;  // the blue face's radius on the 160 x 180 plate
    for (const char* name : {"game_move", "AtlasLabel_move"}) {
        SCOPED_TRACE(name);
        const engine::Rect box = boxOf(widget(name));
        for (const engine::Vec2 corner : {engine::Vec2(box.minX(), box.minY()), engine::Vec2(box.maxX(), box.maxY()),
                                          engine::Vec2(box.minX(), box.maxY()), engine::Vec2(box.maxX(), box.minY())})
            EXPECT_LE(corner.distance({counter.midX(), counter.midY()}), face);
    }
    EXPECT_LE(boxOf(widget("AtlasLabel_move")).maxY(), boxOf(widget("game_move")).minY() + 0.01);
    EXPECT_TRUE(inside(counter, screen));
    EXPECT_TRUE(inside(pause, screen));
}

INSTANTIATE_TEST_SUITE_P(Screens, HudOnScreens, ::testing::ValuesIn(kpxtest::kScreenShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// The score against the target, held at the target with a tick beside it once reached.
TEST_F(Hud, TheScoreGoalFollowsTheScoreUpToTheTarget) {
    play(threeByThree(), moves(20, "1000"));
    kpx_Obj* piece = board_->getObj(0, 0);
    struct Step {
        int points;
        const char* shown;
        bool ticked;
    };
    for (const Step& step : {Step{0, "0:1000", false}, Step{340, "340:1000", false}, Step{600, "940:1000", false},
                             Step{60, "1000:1000", true}, Step{500, "1000:1000", true}}) {
        SCOPED_TRACE(step.shown);
        piece->setScore(step.points);
        hud->showScore(piece);
        EXPECT_EQ(text("AtlasLabel_28"), step.shown);
        const engine::Node* shownTick = hud->getGoalBox()->getChildByTag(200);
        EXPECT_EQ(shownTick != nullptr, step.ticked);
        if (shownTick) {
            EXPECT_GE(boxOf(shownTick).minX(), boxOf(widget("AtlasLabel_28")).maxX());  // beside the text
            EXPECT_TRUE(inside(boxOf(shownTick), boxOf(widget("goal"))));
        }
    }
    EXPECT_EQ(text("AtlasLabel_score"), "1500");
    // The tutorial points at the text at its widest, on the plate.
    const engine::Rect area = kpx_TutorialManager::getInstance()->getTargetAreaRect();
    EXPECT_TRUE(inside(boxOf(widget("AtlasLabel_28")), area));
    EXPECT_TRUE(inside(area, boxOf(widget("goal"))));
}

// The opening panel: a score goal's picture and count centred as one row; collect goals as
// large icons with their counts under them.
TEST_F(Hud, TheOpeningPanelCentresItsGoalsWithTheCountsClearOfTheIcons) {
    play(threeByThree(), moves(20, "1000"));
    frames(60);  // the count has grown to its size
    const engine::Node* panel = hud->getChildByTag(kpx_GameLayer::kTargetPanelTag);
    ASSERT_NE(panel, nullptr);
    const engine::Node* content = panel->getChildByTag(100);
    ASSERT_EQ(content->getChildren().size(), 2u);
    const engine::Rect caption = boxOf(content->getChildren()[0]);
    const engine::Rect count = boxOf(content->getChildren()[1]);
    EXPECT_GT(count.minX(), caption.maxX());
    EXPECT_NEAR((caption.minX() + count.maxX()) / 2, boxOf(content).midX(), 0.01);
    game->removeFromParent();

    play(threeByThree(), collect(20, R"({"A": 18, "C": 10, "D": 4})"));
    const engine::Node* goals = hud->getChildByTag(kpx_GameLayer::kTargetPanelTag)->getChildByTag(100);
    ASSERT_EQ(goals->getChildren().size(), 3u);
    for (const engine::Node* icon : goals->getChildren()) {
        const engine::Rect picture = pictureOf(icon);
        EXPECT_GE(picture.size.height, 56);
        const engine::Node* number = nullptr;
        for (const engine::Node* child : icon->getChildren())
            if (dynamic_cast<const engine::LabelAtlas*>(child)) number = child;
        ASSERT_NE(number, nullptr);
        const engine::Rect label = boxOf(number);
        EXPECT_LE(label.maxY(), picture.minY());
        EXPECT_NEAR(label.midX(), picture.midX(), 0.01);
    }
    EXPECT_NEAR((pictureOf(goals->getChildren().front()).minX() + pictureOf(goals->getChildren().back()).maxX()) / 2,
                boxOf(goals).midX(), 0.01);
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
    const float base = icon->getScale();
    float largest = base;
    host->runUntil(
        [&] {
            if (iconShows(icon) != shown.back()) shown.push_back(iconShows(icon));
            largest = std::max(largest, icon->getScale());
            return icon->gettargetNowNum() == 5 && icon->numberOfRunningActions() == 0;
        },
        300);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "tick"}));
    // Each landing pulses the icon up by a third of its size and back.
    EXPECT_NEAR(largest, base * 4 / 3, 0.01);
    EXPECT_FLOAT_EQ(icon->getScale(), base);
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

// A star whose window a single score jumps over still counts, shown without its pop.
TEST_F(Hud, StarsPopWhenTheBarReachesTheirWindow) {
    const StarCase cases[] = {
        {"a third", {{100, false}}, {true, false, false}, {true, false, false}, 1, 33},
        {"past the first window", {{150, false}}, {true, false, false}, {false, false, false}, 1, 49},
        {"past the second window", {{290, false}}, {true, true, false}, {false, false, false}, 2, 96},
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
    const float twoDigitsWide = shownAt->getContentSize().width;
    frames(45);  // it rises, fades and goes
    EXPECT_EQ(hud->getChildByTag(100), nullptr);

    // The next score, elsewhere, rises from that piece fully shown, whatever the last one did.
    kpx_Obj* other = board_->getObj(2, 1);
    other->setScore(130);
    hud->RemoveObj(other);
    const auto* next = static_cast<engine::LabelAtlas*>(hud->getChildByTag(100));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getString(), "130");
    EXPECT_EQ(next->getPosition(), other->getPosition());
    EXPECT_EQ(next->getOpacity(), 255);
    EXPECT_EQ(next->getContentSize().width, twoDigitsWide * 1.5f);  // three digits, not two
    frames(30);  // risen, fading
    EXPECT_EQ(next->getPosition(), other->getPosition() + engine::Vec2(0, 50));
    EXPECT_LT(next->getOpacity(), 255);
    EXPECT_EQ(hud->getScore(), 155);
}

// A score shown by an action's call-back in the very frame in which an earlier label takes
// itself off rises from that frame on, as any new label does (labels are used again).
TEST_F(Hud, AScoreShownAsAnotherLabelGoesRisesFromThatFrame) {
    play(threeByThree(), moves(20));
    kpx_Obj* first = board_->getObj(0, 0);
    kpx_Obj* second = board_->getObj(2, 2);
    hud->showScore(40, first);
    // The same steps as the label's own rise, so that both end in the same frame; started later,
    // its call-back comes after the label's removal in that frame's walk.
    engine::Node* clock = engine::Node::create();
    hud->addChild(clock);
    clock->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::DelayTime::create(0.3f),
                                               engine::CallFunc::create([&] { hud->showScore(70, second); })}));
    frames(41);
    const auto* rising = static_cast<const engine::LabelAtlas*>(hud->getChildByTag(100));
    ASSERT_NE(rising, nullptr);
    ASSERT_EQ(rising->getString(), "40");
    frames(1);
    const auto* next = static_cast<const engine::LabelAtlas*>(hud->getChildByTag(100));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getString(), "70");
    EXPECT_GT(next->getPositionY(), second->getPositionY());  // it has taken its first step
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
