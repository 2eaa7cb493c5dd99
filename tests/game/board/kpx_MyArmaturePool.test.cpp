/*
 * Checks when the pool hands an animation object out again and what it keeps between levels. A
 * piece's object moves from in use, through the change list while its last movement still plays,
 * to idle in the piece list; separate objects for the removal effect are kept in the remove list
 * under a shared holder node. The tests drive this by removing pieces and stepping frames, then
 * compare pointers to see whether an object was reused. The pool is shared by the whole program,
 * so its idle objects outlive a board.
 */
#include "kpx_MyArmaturePool.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "kpx_MyArmature.h"

namespace {

using kpxtest::BoardTest;
using kpxtest::level;
using kpxtest::RecordingAtlas;

class ArmaturePool : public BoardTest {
protected:
    kpx_MyArmaturePool* pool() { return kpx_MyArmaturePool::SharedArmaturePool(); }
    static bool holds(const std::vector<kpx_MyArmature*>& list, const kpx_MyArmature* armature) {
        return std::find(list.begin(), list.end(), armature) != list.end();
    }
    // A piece of `key` placed on the board at (row, col).
    kpx_Obj* place(kpx_Atlas* atlas, int row, int col, const std::string& key) {
        kpx_Obj* obj = kpx_Obj::create(row, col, key, false);
        obj->SetMapLayer(atlas);
        obj->setPosition(atlas->positionOfItem(row, col));
        atlas->addChild(obj, kpx_Atlas::kObjZOrder);
        atlas->setObj(row, col, obj);
        return obj;
    }
};

TEST_F(ArmaturePool, APieceReusesAnObjectOnlyOnceItsLastMovementHasStopped) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    kpx_Obj* first = atlas->getObj(0, 0);
    kpx_MyArmature* firstObject = first->getArmature();
    first->RemoveObj(SKILL_NONE);
    // At this event the piece has given its object back, but the object is still on the screen.
    // Reusing it now would cut the movement short, so the next A has to get another one.
    frames(5);  // "RemoveEnd": handed back, its removal movement still playing
    EXPECT_TRUE(holds(pool()->getChangeList(), firstObject));

    kpx_MyArmature* secondObject = place(atlas, 0, 1, "A")->getArmature();
    EXPECT_NE(secondObject, firstObject);

    frames(8);  // the movement has stopped: the object is idle and its old piece has left
    EXPECT_TRUE(holds(pool()->getPieceList(), firstObject));
    EXPECT_FALSE(firstObject->getIsUse());
    EXPECT_FALSE(firstObject->isVisible());
    // An idle object must be without a parent, because a node can hang under only one parent and
    // the next piece adds it as its own child.
    EXPECT_EQ(firstObject->getParent(), nullptr);
    EXPECT_EQ(pool()->getMyArmatureByKey("kpx_hong"), firstObject);

    kpx_Obj* third = place(atlas, 0, 2, "A");
    EXPECT_EQ(third->getArmature(), firstObject);
    EXPECT_TRUE(firstObject->getIsUse());
    EXPECT_TRUE(firstObject->isVisible());
    EXPECT_EQ(firstObject->getParent(), third);
    // The reused object last played its removal, so it has to be set back to the resting movement.
    EXPECT_EQ(firstObject->getAnimation()->getCurrentMovementID(), "kpx_hong_Static");
}

TEST_F(ArmaturePool, AColourClearerAlwaysGetsAFreshObject) {
    RecordingAtlas* atlas = buildBoard(level({"XX"}, {"NC"}));
    kpx_MyArmature* used = atlas->getObj(0, 0)->getArmature();
    atlas->getObj(0, 0)->RemoveGameObj();
    frames(1);
    // Makes sure that a matching idle object exists; otherwise the check below would pass for the
    // wrong reason.
    ASSERT_EQ(pool()->getMyArmatureByKey("kpx_caiqiu"), used);  // idle and of the same name
    EXPECT_NE(place(atlas, 0, 0, "N")->getArmature(), used);
}

// An object becomes idle when its movement stops. A looping movement does not stop, so the object
// stays in the change list and a lookup by its name finds nothing.
TEST_F(ArmaturePool, AnObjectWhoseRemovalMovementLoopsIsNeverRecycled) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"QCD"}));
    kpx_MyArmature* object = atlas->getObj(0, 0)->getArmature();
    atlas->getObj(0, 0)->RemoveObj(SKILL_NONE);
    frames(120);
    EXPECT_TRUE(holds(pool()->getChangeList(), object));
    EXPECT_EQ(pool()->getMyArmatureByKey("kpx_sprout"), nullptr);
}

TEST_F(ArmaturePool, RemovalObjectsAreReusedOnceTheirMovementHasEnded) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    atlas->getObj(0, 0)->RemoveObj(SKILL_NONE);
    engine::Node* holder = atlas->getChildByTag(kpx_Atlas::kRemoveHolderTag);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getZOrder(), kpx_Atlas::kRemoveHolderZOrder);
    ASSERT_EQ(pool()->getRemoveList().size(), 1u);
    kpx_MyArmature* removal = pool()->getRemoveList()[0];
    EXPECT_EQ(removal->getParent(), holder);
    EXPECT_EQ(removal->getPosition(), atlas->positionOfItem(0, 0));
    EXPECT_EQ(removal->getAnimation()->getCurrentMovementID(), "kpx_hong_Remove");

    frames(14);
    // With its last effect finished the holder leaves the board, yet it stays alive with the idle
    // object under it. The next removal puts this same holder back.
    EXPECT_EQ(atlas->getChildByTag(kpx_Atlas::kRemoveHolderTag), nullptr);
    EXPECT_EQ(pool()->getNewMyArmatureByKey("kpx_hong"), removal);
    EXPECT_EQ(removal->getParent(), holder) << "the idle object keeps its holder";
    EXPECT_EQ(holder->getParent(), nullptr);

    place(atlas, 0, 0, "A")->RemoveObj(SKILL_NONE);
    // The size is still 1, so the second removal took the idle object and created no new one.
    EXPECT_EQ(pool()->getRemoveList().size(), 1u);
    EXPECT_EQ(atlas->getChildByTag(kpx_Atlas::kRemoveHolderTag), holder);
    EXPECT_EQ(holder->getZOrder(), kpx_Atlas::kRemoveHolderZOrder);
    EXPECT_EQ(removal->getParent(), holder);
    EXPECT_TRUE(removal->getIsUse());
    EXPECT_TRUE(removal->isVisible());
    EXPECT_EQ(removal->getAnimation()->getCurrentMovementID(), "kpx_hong_Remove");
}

TEST_F(ArmaturePool, DeleteArmatureTakesTheLevelOffTheStageAndKeepsIdleObjectsForTheNext) {
    RecordingAtlas* atlas = buildBoard(level({"XJX"}, {"ACD"}, {"..L"}));
    kpx_MyArmature* idlePiece = atlas->getObj(0, 0)->getArmature();
    atlas->getObj(0, 0)->RemoveObj(SKILL_NONE);
    frames(14);  // one idle piece object, one idle removal object
    // This leaves the removal object itself in place: `getRemoveList` still holds it in the check
    // further down.
    pool()->clearRemoveList();
    pool()->pushGameGridRemove(atlas->getGrid(0, 1));
    pool()->pushGameSubjoinRemove(atlas->getSubjoin(0, 2));
    engine::WeakRef<kpx_Grid> gone(atlas->getGrid(0, 0));
    // This tile is registered and then freed before the pool is cleared, so `deleteArmature` must
    // not touch it through a stale pointer.
    pool()->pushGameGridRemove(atlas->getGrid(0, 0));
    atlas->getGrid(0, 0)->removeFromParent();
    frames(1);  // that tile is freed before the level is left
    ASSERT_TRUE(gone.expired());
    engine::WeakRef<kpx_Obj> piece(atlas->getObj(0, 1));
    engine::WeakRef<kpx_MyArmature> usedObject(atlas->getObj(0, 1)->getArmature());
    engine::WeakRef<kpx_Grid> jelly(atlas->getGrid(0, 1));
    engine::WeakRef<kpx_Subjoin> lock(atlas->getSubjoin(0, 2));
    ASSERT_EQ(pool()->getRemoveList().size(), 1u);
    kpx_MyArmature* idleRemoval = pool()->getRemoveList()[0];
    engine::Node* holder = idleRemoval->getParent();
    ASSERT_NE(holder, nullptr);

    pool()->deleteArmature();
    EXPECT_EQ(pool()->getPieceList(), std::vector<kpx_MyArmature*>{idlePiece});
    EXPECT_EQ(pool()->getRemoveList(), std::vector<kpx_MyArmature*>{idleRemoval});
    EXPECT_EQ(pool()->getGridRemoveCount(), 0u);
    // Objects are released for good at the end of a frame, so the weak references are read only
    // after one more step.
    frames(1);
    EXPECT_TRUE(piece.expired());  // off the stage, and nobody else holds them
    EXPECT_TRUE(usedObject.expired());
    EXPECT_TRUE(jelly.expired());
    EXPECT_TRUE(lock.expired());

    // The next level hands the kept objects out again.
    RecordingAtlas* next = buildBoard(level({"XX"}, {"AC"}));
    // An idle object taken over from the old level serves the first A of the new one, and the
    // removal effect and its holder follow in the same way.
    EXPECT_EQ(next->getObj(0, 0)->getArmature(), idlePiece);
    EXPECT_EQ(idlePiece->getAnimation()->getCurrentMovementID(), "kpx_hong_Static");
    next->getObj(0, 0)->RemoveObj(SKILL_NONE);
    EXPECT_EQ(next->getChildByTag(kpx_Atlas::kRemoveHolderTag), holder);
    EXPECT_EQ(idleRemoval->getAnimation()->getCurrentMovementID(), "kpx_hong_Remove");
}

// Colour clearers take a new object each time, so an idle one has no future user. It has to be
// dropped here, while ordinary piece objects are kept.
TEST_F(ArmaturePool, DeleteArmatureDropsTheObjectsNothingHandsOutAgain) {
    RecordingAtlas* atlas = buildBoard(level({"XX"}, {"NC"}));
    engine::WeakRef<kpx_MyArmature> clearers(atlas->getObj(0, 0)->getArmature());
    atlas->getObj(0, 0)->RemoveGameObj();
    frames(1);
    ASSERT_FALSE(clearers.get()->getIsUse());

    pool()->deleteArmature();
    EXPECT_TRUE(pool()->getPieceList().empty());
    frames(1);
    EXPECT_TRUE(clearers.expired());  // a colour clearer never reuses one: kept, they would pile up
}

}  // namespace
