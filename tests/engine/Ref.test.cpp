/*
 * Pins down object lifetime: counted references, the autorelease pool that gives up its references
 * when drained, and weak handles that read as null once their object is destroyed. The first tests
 * use a bare counted object and drain the pool by hand. The later ones use nodes in a running
 * engine, where a frame does the draining and parents, actions and schedules come into play.
 */
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::WeakRef;

namespace {

// Counts destructions in an integer owned by the test, which must outlive the object.
struct Tracked : engine::Ref {
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }
    int* m_destroyed;
};

}  // namespace

TEST(Ref, AnAutoreleasedObjectLivesUntilThePoolDrains) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    object->autorelease();
    EXPECT_EQ(destroyed, 0);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ARetainedObjectSurvivesTheDrain) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    object->autorelease();
    object->retain();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(destroyed, 0);
    // The count goes from 1 to 2 with the retain and back to 1 when the pool drains. The release
    // below then takes it to 0.
    EXPECT_EQ(object->referenceCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AWeakHandleReadsAsGoneOnceTheObjectIsDestroyed) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    WeakRef<Tracked> weak(object);
    WeakRef<Tracked> copy = weak;
    EXPECT_EQ(weak.get(), object);
    object->release();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(Ref, AWeakHandleIsAlreadyGoneInsideTheDestructor) {
    struct SelfWatching : engine::Ref {
        WeakRef<SelfWatching>* watcher = nullptr;
        bool sawAlive = true;
        // The finding is copied out through a pointer because the member dies with the object. The
        // test's flag starts as true, so a destructor that did not run would fail the test as
        // well.
        ~SelfWatching() override { sawAlive = watcher->get() != nullptr; *observed = sawAlive; }
        bool* observed = nullptr;
    };
    bool observed = true;
    auto* object = new SelfWatching();
    WeakRef<SelfWatching> weak(object);
    object->watcher = &weak;
    object->observed = &observed;
    object->release();
    EXPECT_FALSE(observed);
}

TEST(Ref, WeakHandlesCopiedMovedAndResetAroundTheObjectsDeathAllReadItRight) {
    // The slot the handles share outlives the object until the last handle lets go (ASan: no
    // handle may read a freed slot, none may free it twice).
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    WeakRef<Tracked> first(object);
    WeakRef<Tracked> copied(first);
    WeakRef<Tracked> assigned;
    assigned = copied;
    WeakRef<Tracked> moved(std::move(copied));
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(copied.get(), nullptr) << "a moved-from handle is empty";
    first.reset();
    EXPECT_EQ(assigned.get(), object) << "resetting one handle leaves the others";
    // Two handles still point at the object, yet this release destroys it, because weak handles do
    // not count as owners.
    object->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(moved.expired());
    EXPECT_TRUE(assigned.expired());
    // Both handles already share the dead object's slot, so the assignment must not free it on the
    // way. The temporary handle below then lets go, and the remaining one must still read null.
    assigned = moved;
    { WeakRef<Tracked> last(std::move(moved)); }
    EXPECT_EQ(assigned.get(), nullptr);
    auto* other = new Tracked(&destroyed);
    assigned = WeakRef<Tracked>(other);  // the dead object's slot is let go, the new one held
    EXPECT_EQ(assigned.get(), other);
    other->release();
    EXPECT_TRUE(assigned.expired());
}

using NodeLifetime = kpxtest::EngineTest;

TEST_F(NodeLifetime, AChildIsOwnedByItsParentAndFreedWithIt) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    WeakRef<Node> weakChild(child);
    WeakRef<Node> weakParent(parent);
    // The parent had no owner besides the pool, so it goes first, and its reference to the child
    // goes with it.
    frames(1);  // the pool drops the creators' references
    EXPECT_TRUE(weakParent.expired());
    EXPECT_TRUE(weakChild.expired());
}

TEST_F(NodeLifetime, ANodeOnTheStageSurvivesTheFrameAndDiesWhenRemoved) {
    Node* node = Node::create();
    scene->addChild(node);
    WeakRef<Node> weak(node);
    frames(2);
    ASSERT_FALSE(weak.expired());
    node->removeFromParent();
    // The scene held the last reference, so the node dies during the removal and not at the next
    // frame.
    EXPECT_TRUE(weak.expired());
}

TEST_F(NodeLifetime, ANodeReleasedWithRunningActionsAndSchedulesLeavesNothingBehind) {
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    node->runAction(engine::MoveBy::create(1, {10, 0}));
    frames(1);
    node->removeFromParentAndCleanup(false);  // no clean-up: the destructor must do it
    node->release();
    frames(3);  // ASan: the scheduler and action manager must not touch the freed node
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director().getScheduler().entryCount(), 0u);
}
