/*
 * Exercises how a piece is created, scored, animated and removed. The creation tests fill the
 * shared level, user and gift data, seed lrand48 so that its first draw lands on a chosen value,
 * and then create a piece; the order matters, because any draw in between would shift the result.
 * The board tests build a small atlas from rows of letters, start a removal or an action on one
 * piece, and step frames to see what takes its cell and when the old piece leaves.
 */
#include "kpx_Obj.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "kpx_LevelData.h"
#include "kpx_MyArmature.h"

namespace {

using kpxtest::BoardTest;
using kpxtest::level;
using kpxtest::RecordingAtlas;

// lrand48 returns 0 to 2^31 - 1, so a draw times this lies in [0, 1); a draw of 2^30 gives 0.5.
constexpr double kScale = 1.0 / 2147483648.0;

// The first seed whose first lrand48 draw satisfies `wanted`; the generator is left seeded
// with it.
long seedWhoseFirstDraw(const std::function<bool(long draw)>& wanted) {
    for (long seed = 1; seed < 1000000; ++seed) {
        srand48(seed);
        if (wanted(lrand48())) {
            // Testing the draw used it up, so the same seed is set again; the next lrand48 call
            // then returns the accepted value.
            srand48(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

// Counts the atlas's child nodes, not its cells, so a piece that has lost its cell but is still
// playing its removal is included.
int childrenWithKey(const kpx_Atlas* atlas, const std::string& key) {
    int n = 0;
    for (engine::Node* child : atlas->getChildren())
        if (auto* obj = dynamic_cast<kpx_Obj*>(child)) n += obj->getRecord().Key == key;
    return n;
}

class Pieces : public BoardTest {
protected:
    void setChances(std::vector<std::pair<std::string, int>> spawn, std::vector<std::pair<std::string, int>> actions) {
        kpx_LevelData::getInstance()->m_spawnChances = std::move(spawn);
        kpx_LevelData::getInstance()->m_actionChances = std::move(actions);
    }
};

// ---- spawn draw ------------------------------------------------------------------------------

struct SpawnCase {
    std::vector<std::pair<std::string, int>> weights;
    int f;  // (int)(r x sum) of the draw
    std::string key;
};

class SpawnDraw : public Pieces, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnDraw, TakesTheFirstEntryWhoseRunningTotalReachesTheDraw) {
    const SpawnCase& c = GetParam();
    setChances(c.weights, {});
    int sum = 0;
    for (const auto& w : c.weights) sum += w.second;
    // With weights 10 and 10 the sum is 20, so f = 10 needs r in [0.5, 0.55) and f = 11 needs r in
    // [0.55, 0.6). The running totals are 10 and 20: 10 is reached by A, 11 not before B.
    seedWhoseFirstDraw([&](long draw) {
        return static_cast<int>(static_cast<float>(draw) * static_cast<float>(kScale) * static_cast<float>(sum)) == c.f;
    });
    kpx_Obj* obj = kpx_Obj::create(0, 0, "@", false);
    EXPECT_EQ(obj->getRecord().Key, c.key);
}

INSTANTIATE_TEST_SUITE_P(Weights, SpawnDraw,
                         ::testing::Values(SpawnCase{{{"A", 0}, {"B", 100}}, 0, "A"},  // a zero weight still wins f = 0
                                           SpawnCase{{{"A", 0}, {"B", 100}}, 1, "B"},
                                           SpawnCase{{{"A", 10}, {"B", 10}}, 10, "A"},  // a tie goes to the earlier
                                           SpawnCase{{{"A", 10}, {"B", 10}}, 11, "B"}));

// The two INT_MAX weights do not fit in an int when added, and neither does a chance of INT_MAX
// raised by nine losses. No particular draw is sought, so the check accepts either positive
// weight; C, at -5, must not come up.
TEST_F(Pieces, ExtremeWeightsAndChancesFromALevelFileStillDrawAKnownKey) {
    setChances({{"A", INT_MAX}, {"B", INT_MAX}, {"C", -5}}, {{"B", INT_MAX}});
    kpx_UserData::sharedUserData()->setLevelLoseTimes(kpx_UserData::sharedUserData()->CurrentLevel, 9);
    for (int i = 0; i < 20; ++i) {
        const std::string key = kpx_Obj::create(0, 0, "@", true)->getRecord().Key;
        EXPECT_TRUE(key == "A" || key == "B") << key;
    }
}

TEST_F(Pieces, AnEmptySpawnListDrawsTheFirstColour) {
    setChances({}, {});
    EXPECT_EQ(kpx_Obj::create(0, 0, "@", false)->getRecord().Key, "A");
}

// ---- actions ---------------------------------------------------------------------------------

struct ChanceCase {
    int percent;
    int losses;
    int d;  // (int)(r x 100) of the draw
    bool bomb;
};

class ActionChance : public Pieces, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(ActionChance, RisesWithTheLossesUpToTen) {
    const ChanceCase& c = GetParam();
    setChances({{"A", 1}}, {{"B", c.percent}});
    kpx_UserData* user = kpx_UserData::sharedUserData();
    user->CurrentLevel = 7;
    user->setLevelLoseTimes(7, c.losses);
    seedWhoseFirstDraw([&](long draw) { return static_cast<int>(draw * kScale * 100) == c.d; });
    // The key is given outright, so no spawn draw comes first and the seeded value decides the
    // action.
    kpx_Obj* obj = kpx_Obj::create(0, 0, "A", true);
    EXPECT_EQ(obj->getObjActionType(), c.bomb ? ACTION_BOMB : ACTION_NONE);
    EXPECT_EQ(obj->getActionNode() != nullptr, c.bomb);
}

// The chance is percent plus losses, capped at 10, and a draw hits while d is below it. 3 + 4 = 7
// takes d = 6 and refuses 7; 8 + 5 = 13 is cut to 10, so 9 hits and 10 does not. A base of 0 stays
// 0 whatever the losses, so even d = 0 is refused.
INSTANTIATE_TEST_SUITE_P(Losses, ActionChance,
                         ::testing::Values(ChanceCase{3, 4, 6, true}, ChanceCase{3, 4, 7, false},
                                           ChanceCase{3, 0, 3, false}, ChanceCase{8, 5, 9, true},
                                           ChanceCase{8, 5, 10, false}, ChanceCase{0, 9, 0, false},
                                           ChanceCase{100, 0, 9, true}, ChanceCase{100, 0, 10, false}));

// Seeds a draw that a chance of 10 (any positive chance is capped there) takes.
void seedAHit() {
    seedWhoseFirstDraw([](long draw) { return draw * kScale * 100 < 10; });
}

TEST_F(Pieces, NoActionIsDrawnForPicturesCompletedLevelsOrPiecesThatCannotCarryOne) {
    setChances({{"A", 1}}, {{"B", 100}});
    // Seeded afresh before each creation, since a piece that does draw uses the value up; a
    // refusal then comes from the piece or the user state, not from an unlucky draw.
    seedAHit();
    EXPECT_EQ(kpx_Obj::create(0, 0, "A", false)->getObjActionType(), ACTION_NONE);
    seedAHit();
    EXPECT_EQ(kpx_Obj::create(0, 0, "W", true)->getObjActionType(), ACTION_NONE);
    kpx_UserData::sharedUserData()->setisGameCompleted(true);
    seedAHit();
    EXPECT_EQ(kpx_Obj::create(0, 0, "A", true)->getObjActionType(), ACTION_NONE);
    // The control case: with the flag cleared again, the same seed and key give a bomb, so the
    // flag alone stopped the piece before.
    kpx_UserData::sharedUserData()->setisGameCompleted(false);
    seedAHit();
    EXPECT_EQ(kpx_Obj::create(0, 0, "A", true)->getObjActionType(), ACTION_BOMB);
}

TEST_F(Pieces, AnActionFromTheCodeIsKeptWhenTheChanceWouldGiveAnother) {
    setChances({{"A", 1}}, {{"B", 100}});
    seedAHit();
    // The part before # is the key and the part after it the action. The chance alone would give a
    // bomb with this seed, so the clock must come from the code.
    kpx_Obj* clock = kpx_Obj::create(0, 0, "A#T", true);
    EXPECT_EQ(clock->getRecord().Key, "A");
    EXPECT_EQ(clock->getObjActionType(), ACTION_TIME);
    ASSERT_NE(clock->getActionNode(), nullptr);
    EXPECT_EQ(clock->getActionNode()->getAnimation()->getCurrentMovementID(), "kpx_jiashi_Static");
    EXPECT_FLOAT_EQ(clock->getActionNode()->getScale(), 0.5f);
    int actionNodes = 0;
    for (engine::Node* child : clock->getChildren()) actionNodes += child->getTag() == 3;
    EXPECT_EQ(actionNodes, 1);

    // A picture refuses a drawn action, as tested above, but keeps one written in its code.
    kpx_Obj* bomb = kpx_Obj::create(0, 0, "B#B", false);
    EXPECT_EQ(bomb->getRecord().Key, "B");
    EXPECT_EQ(bomb->getObjActionType(), ACTION_BOMB);
    EXPECT_EQ(bomb->getActionNode()->getAnimation()->getCurrentMovementID(), "kpx_zhadan_Static");
}

// ---- score colour ----------------------------------------------------------------------------

// The match engine compares MatchKeys by their codes: keys of up to seven characters have codes
// of their own (a zero byte and an empty key too), longer ones share one and are compared as text;
// no code is the one a scan uses for a cell no run passes through.
TEST(MatchCode, TellsKeysOfUpToSevenCharactersApartAndLongerOnesShareOne) {
    // The zero-byte keys are built with a length, as a plain literal would be cut at its first
    // zero and repeat the empty key. Zero, one and two zero bytes must differ, so a code has to
    // reflect the length as well as the bytes.
    const std::vector<std::string> keys = {"", "A", "B", "AA", "AB", "BA", std::string(1, '\0'), std::string(2, '\0'),
                                           "100", "ABCDEFG", "ABCDEFH"};
    for (const std::string& a : keys) {
        EXPECT_LT(kpx_Obj::matchCodeOf(a), kpx_Obj::kLongMatchCode - 1) << a;
        for (const std::string& b : keys)
            EXPECT_EQ(kpx_Obj::matchCodeOf(a) == kpx_Obj::matchCodeOf(b), a == b) << a << " " << b;
    }
    EXPECT_EQ(kpx_Obj::matchCodeOf("ABCDEFGH"), kpx_Obj::kLongMatchCode);
    EXPECT_EQ(kpx_Obj::matchCodeOf("ABCDEFGHIJKLMNOPQ"), kpx_Obj::kLongMatchCode);
}

TEST_F(Pieces, ScoreColourPacksThreePartsAndIsWhiteOtherwise) {
    // The first part goes into the lowest byte and the third into bits 16 to 23; << binds tighter
    // than |, so 10;20;30 is 10 + 5120 + 1966080 = 1971210. For E, 300 keeps 300 - 256 = 44 and -1
    // becomes 255.
    const std::pair<const char*, int> cases[] = {
        {"A", 255},                          // 255;0;0
        {"B", 0xFFFFFF},                     // 255;0
        {"C", 0xFFFFFF},                     // empty
        {"D", 10 | 20 << 8 | 30 << 16},      // 10;20;30
        {"E", 44 | 255 << 8 | 7 << 16},      // 300;-1;7: each truncated to a byte
    };
    for (const auto& [key, colour] : cases)
        EXPECT_EQ(kpx_Obj::create(0, 0, key, false)->getScoreColor(), colour) << key;
}

// ---- gifts at creation -----------------------------------------------------------------------

TEST_F(Pieces, ALaterPieceOfTheGiftColourTakesTheLastGift) {
    setChances({{"A", 1}}, {});
    kpx_ConfigData::GameCanGift = true;
    kpx_ConfigData::GameInitGiftFinish = true;
    kpx_ConfigData::GameGiftCondType = 2;   // "C"
    kpx_ConfigData::GameGiftSkillType = 3;  // diagonal blast
    kpx_ConfigData::GameGiftCount = 1;

    // The gift is still on offer for these two: a wrong colour and a picture must leave the count
    // at 1, or the C piece below would find nothing to take.
    EXPECT_EQ(kpx_Obj::create(0, 0, "A", true)->getObjSkillType(), SKILL_NONE);
    EXPECT_EQ(kpx_Obj::create(0, 0, "C", false)->getObjSkillType(), SKILL_NONE);  // a picture takes none
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 1);

    kpx_Obj* gifted = kpx_Obj::create(0, 0, "C", true);
    EXPECT_EQ(gifted->getObjSkillType(), SKILL_X);
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 0);
    EXPECT_FALSE(kpx_ConfigData::GameInitGiftFinish);
    EXPECT_FALSE(kpx_ConfigData::GameCanGift);
    EXPECT_EQ(kpx_Obj::create(0, 0, "C", true)->getObjSkillType(), SKILL_NONE);
}

// ---- on a board ------------------------------------------------------------------------------

class PiecesOnBoard : public BoardTest {};

TEST_F(PiecesOnBoard, TwoRemoveEndEventsRefillTheCellOnce) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"VCD"}));
    kpx_Obj* crate = atlas->getObj(0, 0);
    ASSERT_EQ(crate->getRecord().Key, "V") << describe(atlas);
    crate->RemoveObj(SKILL_NONE);
    EXPECT_EQ(atlas->removedObjs, std::vector<std::string>{"V"});
    EXPECT_EQ(countSounds(sounds, "crateBreak"), 1);

    frames(4);  // the first "RemoveEnd"
    // The cell changes hands at the event, not at the end of the movement: W is in place while the
    // crate, still a child of the atlas, plays out. That is why the crate pointer can still be
    // read below.
    kpx_Obj* successor = atlas->getObj(0, 0);
    ASSERT_NE(successor, crate);
    EXPECT_EQ(successor->getRecord().Key, "W");
    EXPECT_TRUE(successor->getIgnoreCheck());
    EXPECT_EQ(successor->getPosition(), atlas->positionOfItem(0, 0));
    EXPECT_FALSE(crate->getIsRemoveing());
    EXPECT_EQ(crate->getZOrder(), 21);

    // Acting on the second event as well would create another W, so both the pointer in the cell
    // and the number of W nodes are checked.
    frames(4);  // the second one
    EXPECT_EQ(atlas->getObj(0, 0), successor);
    EXPECT_EQ(childrenWithKey(atlas, "W"), 1);
    EXPECT_EQ(childrenWithKey(atlas, "V"), 1);  // until its movement has stopped

    frames(6);
    EXPECT_EQ(childrenWithKey(atlas, "V"), 0);
    EXPECT_EQ(childrenWithKey(atlas, "W"), 1);
}

struct PendingCase {
    SkillType pending;
    const char* key;  // of the piece that takes the cell; "" for none
};

class PendingSkill : public BoardTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingSkill, TheCellIsTakenByThePieceTheRemovalAsksFor) {
    const PendingCase& c = GetParam();
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    kpx_Obj* obj = atlas->getObj(0, 0);
    obj->RemoveObj(c.pending);
    // Were this call obeyed, the start count would be 2 and the new piece would carry SKILL_H in
    // place of the pending skill.
    obj->RemoveObj(SKILL_H);  // a second start changes nothing
    EXPECT_EQ(obj->getRemoveStarts(), 1);
    EXPECT_EQ(countSounds(sounds, "hecheng"), c.pending == SKILL_NONE ? 0 : 1);
    frames(4);  // the first "RemoveEnd"; from the next frame on gravity refills an emptied cell
    kpx_Obj* next = atlas->getObj(0, 0);
    if (*c.key == '\0') {
        EXPECT_EQ(next, nullptr) << describe(atlas);
        return;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getRecord().Key, c.key);
    EXPECT_EQ(next->getObjSkillType(), c.pending);
    EXPECT_TRUE(next->getIgnoreCheck());
}

// Without a pending skill the cell empties. SKILL_V and SKILL_X bring back a piece of the same key
// A carrying that skill, while SKILL_COLOR brings the separate key N.
INSTANTIATE_TEST_SUITE_P(Specials, PendingSkill,
                         ::testing::Values(PendingCase{SKILL_NONE, ""}, PendingCase{SKILL_V, "A"},
                                           PendingCase{SKILL_X, "A"}, PendingCase{SKILL_COLOR, "N"}));

TEST_F(PiecesOnBoard, ATimeActionFiresWhenThePieceBecomesSpecialAndAgainWhenItGoes) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"CtD"}));
    kpx_Obj* clock = atlas->getObj(0, 1);
    ASSERT_EQ(clock->getObjActionType(), ACTION_TIME);
    // Becoming special fires the clock once: one time bonus and one flight starting from the
    // cell's position. This does not use the action up, so the removal below fires it again and
    // the total reaches 2.
    clock->ChangeObjSkillType(SKILL_H);
    EXPECT_EQ(atlas->addedTimes, 1);
    ASSERT_EQ(atlas->timeFlights.size(), 1u);
    EXPECT_EQ(atlas->timeFlights[0], atlas->positionOfItem(0, 1));
    EXPECT_EQ(clock->getActionNode()->getAnimation()->getCurrentMovementID(), "kpx_jiashi_Remove");
    clock->RemoveObj(SKILL_NONE);
    EXPECT_EQ(atlas->addedTimes, 2);
}

TEST_F(PiecesOnBoard, ABombActionMarksItsBlockButSparesPiecesLeftOutOfTheWave) {
    RecordingAtlas* atlas = buildBoard(level({"XXXX", "XXXX", "XXXX"}, {"CDEC", "EbCD", "DCDE"}));
    kpx_Obj* bomb = atlas->getObj(1, 1);
    atlas->getObj(0, 0)->setIgnoreCheck(true);
    bomb->UseAction();
    EXPECT_EQ(countSounds(sounds, "skillBomb"), 1);
    std::string marks;
    // The bomb at row 1, column 1 covers rows 0 to 2 and columns 0 to 2, itself included. Column 3
    // is out of reach and the corner (0, 0) ignores checks, so eight of the nine cells are marked.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) marks += atlas->getObj(r, c)->getIsNeedRemove() ? '#' : '.';
        marks += '\n';
    }
    EXPECT_EQ(marks, ".##.\n###.\n###.\n") << describe(atlas);
    EXPECT_EQ(atlas->getObj(0, 1)->getScore(), 35);
    EXPECT_EQ(atlas->getObj(0, 0)->getScore(), 0);
}

TEST_F(PiecesOnBoard, ACompoundPieceLeavesItsCompoundAtOnceAndItsAnimationForReuse) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"PCD"}));
    kpx_Obj* seed = atlas->getObj(0, 0);
    kpx_MyArmature* armature = seed->getArmature();
    seed->setIsCompound(true);
    seed->RemoveObj(SKILL_NONE);
    // No frame has run yet: a compound piece hands its cell to Q inside RemoveObj and its node
    // goes too, unlike the crate above, which waits for the event and stays until its movement
    // stops.
    ASSERT_NE(atlas->getObj(0, 0), nullptr);
    EXPECT_EQ(atlas->getObj(0, 0)->getRecord().Key, "Q");
    EXPECT_TRUE(atlas->getObj(0, 0)->getIgnoreCheck());
    EXPECT_EQ(childrenWithKey(atlas, "P"), 0);
    frames(1);
    EXPECT_FALSE(armature->getIsUse());
    EXPECT_EQ(kpx_MyArmaturePool::SharedArmaturePool()->getMyArmatureByKey("kpx_seed"), armature);
}

}  // namespace

namespace {

TEST_F(PiecesOnBoard, LooksFollowTheKindAndTheBoosterHighlightComesAndGoes) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACN"}));
    kpx_Obj* plain = atlas->getObj(0, 0);
    kpx_Obj* clearer = atlas->getObj(0, 2);
    ASSERT_EQ(clearer->getObjSkillType(), SKILL_COLOR) << describe(atlas);
    const auto movement = [](kpx_Obj* obj) { return obj->getArmature()->getAnimation()->getCurrentMovementID(); };

    plain->MoveDownAnimation();
    clearer->MoveDownAnimation();
    EXPECT_TRUE(plain->getIsMoveing());
    EXPECT_EQ(movement(plain), "kpx_hong_MoveDown");
    EXPECT_EQ(movement(clearer), "kpx_caiqiu_SelectMe");  // specials keep their selected look
    plain->MoveDownEndAnimation();
    EXPECT_FALSE(plain->getIsMoveing());
    EXPECT_EQ(movement(plain), "kpx_hong_MoveEnd");

    plain->PlayRemoving();  // only a colour clearer goes off so
    EXPECT_EQ(movement(plain), "kpx_hong_MoveEnd");
    clearer->PlayRemoving();
    EXPECT_EQ(movement(clearer), "kpx_caiqiu_Removing");

    plain->playAnimQaiang2();
    EXPECT_EQ(movement(plain), "kpx_hong_Static2");
    EXPECT_EQ(plain->getZOrder(), 1200000);

    // Selecting twice must not stack two highlights: the child count is 2 after both calls, and a
    // single cancel through the atlas brings it back to 1.
    plain->propSelect();
    plain->propSelect();
    EXPECT_TRUE(plain->isPropSelected());
    EXPECT_EQ(plain->getChildrenCount(), 2u);  // its animation and one highlight
    atlas->cancelGameObjchenk();
    EXPECT_FALSE(plain->isPropSelected());
    EXPECT_EQ(plain->getChildrenCount(), 1u);
}

}  // namespace
