// The four boosters on the board: a drag from a button aims (highlights), a release applies and
// spends one; what each hits and when; the refusals that spend nothing; one hit per piece; and
// delayed hits whose piece has left the board (taken away at every frame of the delay, as the
// match engine's lifetime tests do). The shipped booster animations give the real timings.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/SettingsStore.h"
#include "kpx_Skill.h"
#include "match/MatchFixture.h"

namespace {

using kpxtest::level;

class BoosterTest : public kpxtest::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        std::vector<std::string> paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(kpxtest::shippedResources());
        paths.push_back(KPX_GENERATED_RESOURCES);
        engine::FileUtils::instance().setSearchPaths(paths);
        for (int kind = PROP_CHUIZI; kind <= PROP_PINGZI; ++kind) own(kind, 2);
    }

    static void own(int kind, int count) {
        engine::SettingsStore::instance().setIntegerForKey(kpx_keys::ProCont(kind).c_str(), count);
    }
    static int owned(int kind) {
        return engine::SettingsStore::instance().getIntegerForKey(kpx_keys::ProCont(kind).c_str(), -1);
    }

    // The board of `text`, at rest and taking touches; refills are F.
    kpxtest::MatchAtlas* board(kpxtest::LevelText text) {
        text.spawn = R"({"F": 100})";
        atlas = build(text);
        frames(2);
        return atlas;
    }

    engine::Vec2 buttonAt(int kind) const {
        const kpx_Skill* button = atlas->getSkills()[kind - 1];
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    // A finger from the button onto the cell (or the point), held there.
    void aim(int kind, int row, int col) { aim(kind, atlas->positionOfItem(row, col)); }
    void aim(int kind, engine::Vec2 at) {
        host->touchDown(buttonAt(kind));
        frames(1);
        host->touchMove(at);
        frames(1);
    }
    void use(int kind, int row, int col) {
        aim(kind, row, col);
        host->touchUp(atlas->positionOfItem(row, col));
        frames(1);
    }

    // '#' highlighted, '.' a piece, '_' no piece.
    std::string highlights() const {
        return picture(atlas, [](const kpx_Obj* obj) { return !obj ? '_' : obj->isPropSelected() ? '#' : '.'; });
    }
    // The pieces on the board now.
    std::vector<const kpx_Obj*> pieces() const {
        std::vector<const kpx_Obj*> list;
        for (int i = 0; i < atlas->getRows() * atlas->getCols(); ++i)
            list.push_back(atlas->getObj(i / atlas->getCols(), i % atlas->getCols()));
        return list;
    }
    // '#' for each of `before` that has been reported removed, '.' otherwise, '_' for no piece.
    std::string hitPicture(const std::vector<const kpx_Obj*>& before) const {
        std::string text = "\n";
        for (size_t i = 0; i < before.size(); ++i) {
            text += !before[i] ? '_' : timesReported(before[i]) > 0 ? '#' : '.';
            if ((i + 1) % atlas->getCols() == 0) text += '\n';
        }
        return text;
    }
    long timesReported(const kpx_Obj* obj) const { return std::count(atlas->reported.begin(), atlas->reported.end(), obj); }
    long reportedAmong(const std::vector<const kpx_Obj*>& before) const {
        long n = 0;
        for (const kpx_Obj* obj : before)
            if (obj) n += timesReported(obj) > 0;
        return n;
    }

    kpxtest::MatchAtlas* atlas = nullptr;
};

// Four rows, a hole in the top row; B at (0, 1), (0, 4) and (1, 3). Swapping (3, 1) with (3, 2)
// is the board's move.
kpxtest::LevelText fourRows() {
    return level({"XXOXX", "XXXXX", "XXXXX", "XXXXX"}, {"AB.CB", "CADBE", "DAEAC", "EDAED"});
}

struct Aimed {
    int kind;
    const char* highlighted;  // aimed at (0, 1)
    const char* hit;
};
void PrintTo(const Aimed& c, std::ostream* os) { *os << "booster " << c.kind; }

class EachBooster : public BoosterTest, public ::testing::WithParamInterface<Aimed> {};

TEST_P(EachBooster, HighlightsWhatItWouldHitAndLeavingTheBoardSpendsNothing) {
    board(fourRows());
    aim(GetParam().kind, 0, 1);
    EXPECT_EQ(highlights(), rows(GetParam().highlighted));
    ASSERT_NE(atlas->getDragSprite(), nullptr);
    EXPECT_EQ(atlas->getDragSprite()->getPosition(), atlas->positionOfItem(0, 1) + engine::Vec2(0, 50));
    EXPECT_EQ(atlas->getSkills()[GetParam().kind - 1]->getIcon()->getOpacity(), 100);

    const engine::Vec2 offBoard(360, 1250);
    host->touchMove(offBoard);
    frames(1);
    EXPECT_EQ(highlights(), rows(".._../...../...../....."));
    host->touchUp(offBoard);
    frames(120);
    EXPECT_EQ(owned(GetParam().kind), 2);
    EXPECT_EQ(atlas->getDragSprite(), nullptr);
    EXPECT_EQ(atlas->getSkills()[GetParam().kind - 1]->getIcon()->getOpacity(), 255);
    EXPECT_TRUE(atlas->reported.empty());
}

TEST_P(EachBooster, ApplyingSpendsOneAndHitsEachPieceOnce) {
    board(fourRows());
    const std::vector<const kpx_Obj*> before = pieces();
    const long expected = std::count(GetParam().hit, GetParam().hit + std::strlen(GetParam().hit), '#');
    use(GetParam().kind, 0, 1);
    EXPECT_EQ(owned(GetParam().kind), 1);
    EXPECT_EQ(atlas->getSkills()[GetParam().kind - 1]->getCountLabel()->getString(), "1");
    EXPECT_EQ(countSounds(sounds, "prop" + std::to_string(GetParam().kind)), 1);
    EXPECT_EQ(highlights().find('#'), std::string::npos);
    ASSERT_TRUE(host->runUntil([&] { return reportedAmong(before) >= expected; }, 400));
    frames(1);
    EXPECT_EQ(hitPicture(before), rows(GetParam().hit));
    for (const kpx_Obj* obj : before) EXPECT_LE(timesReported(obj), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachBooster,
    ::testing::Values(Aimed{PROP_CHUIZI, ".#_../...../...../.....", ".#_../...../...../....."},
                      Aimed{PROP_CHANZI, "##_##/...../...../.....", "##_##/...../...../....."},
                      Aimed{PROP_DAODAN, ".#_../.#.../.#.../.#...", ".#_../.#.../.#.../.#..."},
                      Aimed{PROP_PINGZI, ".#_.#/...#./...../.....", ".#_.#/...#./...../....."}),
    [](const auto& named) { return "kind" + std::to_string(named.param.kind); });

struct Sweep {
    const char* tiles;  // the top row ('O' a hole)
    const char* row;    // its pieces; the shovel is aimed at `aimed`
    int aimed;
    std::vector<int> steps;  // frames from the first piece's hit to each piece's, left to right
};
void PrintTo(const Sweep& c, std::ostream* os) { *os << c.row; }

class ShovelSweep : public BoosterTest, public ::testing::WithParamInterface<Sweep> {};

// The row's pieces are hit 0.1 s apart per column, counted from its first piece, over the holes.
TEST_P(ShovelSweep, HitsThePiecesLeftToRightAtTenthsOfASecondPerColumn) {
    board(level({GetParam().tiles, "XXXXX", "XXXXX"}, {GetParam().row, "CDCEC", "DCDED"}));
    std::vector<const kpx_Obj*> row;
    for (int c = 0; c < 5; ++c)
        if (const kpx_Obj* obj = atlas->getObj(0, c)) row.push_back(obj);
    use(PROP_CHANZI, 0, GetParam().aimed);
    std::vector<int> hitAt(row.size(), -1);
    for (int frame = 0; frame < 200; ++frame) {
        frames(1);
        for (size_t i = 0; i < row.size(); ++i)
            if (hitAt[i] < 0 && timesReported(row[i]) > 0) hitAt[i] = frame;
    }
    std::vector<int> steps;
    for (int at : hitAt) steps.push_back(at - hitAt[0]);
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_GE(hitAt[0], 36);  // after the shovel's sweep
}

INSTANTIATE_TEST_SUITE_P(Rows, ShovelSweep,
                         ::testing::Values(Sweep{"XXOXX", "AB.CD", 1, {0, 6, 18, 24}},
                                           Sweep{"OXOOX", ".A..B", 4, {0, 18}}));

TEST_F(BoosterTest, ABottleOnAColourWithOnePieceHitsThatPiece) {
    board(level({"XXOXX", "XXXXX", "XXXXX", "XXXXX"}, {"AB.CB", "CADBP", "DAEAC", "EDAED"}));
    const kpx_Obj* only = atlas->getObj(1, 4);  // the only seed
    use(PROP_PINGZI, 1, 4);
    ASSERT_TRUE(host->runUntil([&] { return timesReported(only) > 0; }, 300));
    EXPECT_EQ(owned(PROP_PINGZI), 1);
    frames(120);
    EXPECT_EQ(atlas->removedObjs, std::vector<std::string>{"P"});
}

// The flights of a bottle: z-order 2000002 for those of its movement events (start and end),
// 1200000 for those of its "fly" event.
TEST_F(BoosterTest, ABottleSendsFlightsAtEachMovementEventToThePiecesThenOnTheBoard) {
    board(fourRows());
    const kpx_Obj* kept[] = {atlas->getObj(0, 1), atlas->getObj(0, 4)};
    kpx_Obj* taken = atlas->getObj(1, 3);
    std::vector<engine::WeakRef<engine::Node>> seen;
    int fromEvents = 0, fromSpout = 0;
    const auto countFlights = [&] {
        for (engine::Node* child : atlas->getChildren()) {
            if (!child->getChildByTag(kpx_RemoveLogic::kFlightArmatureTag)) continue;
            if (std::any_of(seen.begin(), seen.end(), [child](const auto& s) { return s.get() == child; })) continue;
            seen.emplace_back(child);
            fromEvents += child->getZOrder() == kpx_Atlas::kBottleFlightZOrder;
            fromSpout += child->getZOrder() == kpx_Atlas::kBottleFlyZOrder;
        }
    };
    use(PROP_PINGZI, 0, 1);
    for (int frame = 0; frame < 10; ++frame) {
        frames(1);
        countFlights();
    }
    EXPECT_EQ(fromEvents, 3);  // its start
    taken->RemoveGameObj();
    for (int frame = 0; frame < 200; ++frame) {
        frames(1);
        countFlights();
    }
    EXPECT_EQ(fromEvents, 3 + 2);  // and its end, to the two B left
    EXPECT_EQ(fromSpout, 2);
    for (const kpx_Obj* obj : kept) EXPECT_EQ(timesReported(obj), 1);
}

struct Refused {
    const char* pieces;  // the top row; the booster is released at (0, 2)
    const char* tiles;
    bool offBoard;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.pieces << (c.offBoard ? " off the board" : ""); }

class RefusedRelease : public BoosterTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedRelease, SpendsNothing) {
    board(level({GetParam().tiles, "XXXXX", "XXXXX", "XXXXX"}, {GetParam().pieces, "CADBE", "DAEAC", "EDAED"}));
    const engine::Vec2 at = GetParam().offBoard ? engine::Vec2(360, 1250) : atlas->positionOfItem(0, 2);
    for (int kind = PROP_CHUIZI; kind <= PROP_PINGZI; ++kind) {
        aim(kind, at);
        EXPECT_EQ(highlights().find('#'), std::string::npos) << kind;
        host->touchUp(at);
        frames(2);
        EXPECT_EQ(owned(kind), 2) << kind;
    }
    frames(120);
    EXPECT_TRUE(atlas->reported.empty());
    EXPECT_EQ(countSounds(sounds, "prop1") + countSounds(sounds, "prop4"), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedRelease,
                         ::testing::Values(Refused{"ABWCB", "XXXXX", false},   // a crate
                                           Refused{"ABNCB", "XXXXX", false},   // a colour clearer
                                           Refused{"AB.CB", "XXOXX", false},   // a hole
                                           Refused{"ABDCB", "XXXXX", true}));  // outside the board

// A net passes a hit to its piece: the hammer's hit breaks the net and takes the piece, once.
TEST_F(BoosterTest, AHitBreaksTheOverlayOnce) {
    board(level({"XXOXX", "XXXXX", "XXXXX", "XXXXX"}, {"AB.CB", "CADBE", "DAEAC", "EDAED"},
                {"..._.", ".U...", ".....", "....."}));
    const kpx_Obj* netted = atlas->getObj(1, 1);
    use(PROP_CHUIZI, 1, 1);
    frames(120);
    EXPECT_EQ(countSounds(sounds, "netRemove"), 1);
    EXPECT_EQ(timesReported(netted), 1);
}

TEST_F(BoosterTest, TheCountSpentSurvivesARelaunch) {
    board(fourRows());
    use(PROP_CHUIZI, 0, 1);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.close();
    store.open((m_scratch / "store").string());
    EXPECT_EQ(owned(PROP_CHUIZI), 1);
    EXPECT_EQ(kpx_Skill::create(PROP_CHUIZI)->getCountLabel()->getString(), "1");
}

// ---- delayed hits whose piece has gone ----------------------------------------------------

struct Delayed {
    int kind;
    int row, col;  // aimed at
    int takenRow, takenCol;
    std::vector<std::pair<int, int>> others;  // the booster's other targets
};

class TakenBeforeTheHit : public BoosterTest, public ::testing::WithParamInterface<std::tuple<Delayed, int>> {};

// The piece is taken off the board (as the animation pool does: at once, freed when nothing holds
// it) after `offset` frames of the delay; its hit then leaves it alone (the sanitizer build sees
// any touch of it), and the booster's other hits still come.
TEST_P(TakenBeforeTheHit, LeavesThePieceAlone) {
    const auto [booster, offset] = GetParam();
    board(fourRows());
    kpx_Obj* taken = atlas->getObj(booster.takenRow, booster.takenCol);
    std::vector<const kpx_Obj*> others;
    for (const auto& [r, c] : booster.others) others.push_back(atlas->getObj(r, c));
    use(booster.kind, booster.row, booster.col);
    frames(offset);
    if (timesReported(taken) > 0 || taken->getRemoveStarts() > 0) return;  // hit already
    taken->RemoveGameObj();
    frames(200);
    for (const kpx_Obj* obj : others) EXPECT_EQ(timesReported(obj), 1);
    EXPECT_EQ(owned(booster.kind), 1);
}

INSTANTIATE_TEST_SUITE_P(Hammer, TakenBeforeTheHit,
                         ::testing::Combine(::testing::Values(Delayed{PROP_CHUIZI, 0, 1, 0, 1, {}}),
                                            ::testing::Range(0, 56)));
INSTANTIATE_TEST_SUITE_P(Shovel, TakenBeforeTheHit,
                         ::testing::Combine(::testing::Values(Delayed{PROP_CHANZI, 0, 1, 0, 4, {{0, 0}, {0, 1}, {0, 3}}}),
                                            ::testing::Range(0, 66)));
INSTANTIATE_TEST_SUITE_P(Bottle, TakenBeforeTheHit,
                         ::testing::Combine(::testing::Values(Delayed{PROP_PINGZI, 0, 1, 1, 3, {{0, 1}, {0, 4}}}),
                                            ::testing::Range(0, 110)));

}  // namespace
