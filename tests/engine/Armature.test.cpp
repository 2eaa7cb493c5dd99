// Frame arithmetic used throughout: the host steps 1/60 s and the sample file runs at 60 frames per
// second, so every host frame moves the playhead by one movement frame, and the n-th host frame
// after play() reaches movement frame n (events on frame n fire in that host frame).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "support/ArmatureResources.h"
#include "support/EngineFixture.h"

using engine::Armature;
using engine::ArmatureBone;
using engine::MovementEventType;
using engine::RefPtr;
using engine::Vec2;
using engine::WeakRef;

namespace {

// The names become part of the recorded texts that the tests compare, so changing one changes the
// expected lists. A value outside the three cases gives "?".
const char* typeName(MovementEventType type) {
    switch (type) {
    case MovementEventType::START: return "START";
    case MovementEventType::COMPLETE: return "COMPLETE";
    case MovementEventType::LOOP_COMPLETE: return "LOOP_COMPLETE";
    }
    return "?";
}

// One record serves both kinds of events. Movement events leave `bone` empty and the two frame
// numbers at -1; frame events fill all of them.
struct Event {
    unsigned frame;  // host frame since the recorder's mark, 1 = the first frame after it
    std::string text;  // "START sample_Remove", or a frame event's name
    std::string bone;
    // For frame events, `origin` is the frame the event is set on and `current` the frame where
    // the playhead stopped in that step. A long step over "fly" gives 5 and 20.
    int origin = -1, current = -1;
};

class ArmatureTest : public kpxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sample files must be in place before the manager is asked to load one of them on the
        // next line.
        resources = std::make_unique<kpxtest::ArmatureResources>();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // data.
        ASSERT_TRUE(engine::ArmatureDataManager::instance().addArmatureFileInfo("armature/sample.json"));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the base goes first, and the resource files stay until it has
        // finished.
        EngineTest::TearDown();
        resources.reset();
    }

    // The returned pointer is not owned by the caller. It stays good while the scene holds the
    // armature, so a test that removes the armature needs its own reference to go on using it.
    Armature* onStage(const std::string& name = "sample_piece") {
        Armature* armature = Armature::create(name);
        scene->addChild(armature);
        return armature;
    }

    // Records both kinds of events of `armature` into `events`, timed from now.
    void record(Armature* armature) {
        // Restarts the frame count but keeps what is already in `events`; a test that wants a
        // fresh list clears it itself.
        mark = static_cast<unsigned>(host->frames());
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                events.push_back({now(), std::string(typeName(type)) + " " + id, "", -1, -1});
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](ArmatureBone* bone, const std::string& name, int origin, int current) {
                // The bone may be null, and then a placeholder name is stored instead of following
                // the pointer.
                events.push_back({now(), name, bone ? bone->getName() : "(none)", origin, current});
            });
    }
    // The host's counter still shows the finished frames while a call-back runs, hence the 1: with
    // a mark of 0, an event in the first frame sees 0 + 1 - 0 = 1. A long step bypasses the host's
    // counter, so its events carry the number of the host frame still to come.
    unsigned now() const { return static_cast<unsigned>(host->frames()) + 1 - mark; }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.text);
        return out;
    }
    // Joins number and text as in "5 fly", so one comparison checks timing, order and the absence
    // of extra events.
    std::vector<std::string> timed() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(std::to_string(e.frame) + " " + e.text);
        return out;
    }
    // One long step straight through the Director, crossing many movement frames at once.
    void longStep(float seconds) { director().mainLoop(seconds); }

    std::unique_ptr<kpxtest::ArmatureResources> resources;
    std::vector<Event> events;
    unsigned mark = 0;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

using Strings = std::vector<std::string>;

}  // namespace

// ---- building ----

TEST_F(ArmatureTest, AnArmatureTakesItsBoxBonesAndMovementsFromItsData) {
    // Not put on the stage: the structure and base pose have to be there straight after creation,
    // without a step.
    Armature* armature = Armature::create("sample_piece");
    EXPECT_EQ(armature->getName(), "sample_piece");
    EXPECT_EQ(armature->getContentSize(), engine::Size(80, 80));
    expectNear(armature->getAnchorPoint(), {0.5f, 0.5f});

    ASSERT_EQ(armature->getChildrenCount(), 2u);
    ArmatureBone* body = armature->getBone("body");
    ArmatureBone* shine = armature->getBone("shine");
    ASSERT_TRUE(body && shine);
    EXPECT_EQ(armature->getChildren().back(), shine) << "shine has the higher z-order";
    EXPECT_EQ(shine->getArmature(), armature);
    EXPECT_EQ(shine->getPicture(), "armature/sample_shine.png");
    expectNear(body->getPosition(), {40, 40});  // offsets count from the centre of the box
    // The box is 80 by 80, so its centre is (40, 40) and an offset of (0, 10) puts the bone at
    // (40, 50).
    expectNear(shine->getPosition(), {40, 50});
    EXPECT_EQ(shine->getOpacity(), 200);

    auto* animation = armature->getAnimation();
    EXPECT_EQ(animation->getMovementCount(), 2);
    EXPECT_TRUE(animation->hasMovement("sample_Remove"));
    EXPECT_FALSE(animation->hasMovement("sample_flash_Play"));
    EXPECT_FALSE(animation->isPlaying());
    // The movement id is empty until something has been played.
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    // Indices start at 0, so 1 names the second of the two movements.
    animation->playByIndex(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "sample_Remove");
}

// Bones show their definition's picture names without copies; a bone kept after its armature
// and the loaded data are gone still shows its picture.
TEST_F(ArmatureTest, ABoneOutlivingItsArmatureAndItsDataKeepsItsPicture) {
    RefPtr<ArmatureBone> shine;
    {
        RefPtr<Armature> armature(Armature::create("sample_piece"));
        shine = RefPtr<ArmatureBone>(armature->getBone("shine"));
        // Detaches the bone while the armature is still alive; from here the test's reference is
        // what keeps it.
        shine->removeFromParent();
    }
    engine::ArmatureDataManager::instance().purge();
    director().mainLoop(1.0f / 60);  // the autoreleased armature goes
    // The link back to the armature must be cleared, or the bone would point at a destroyed
    // object.
    EXPECT_EQ(shine->getArmature(), nullptr);
    EXPECT_EQ(shine->getPicture(), "armature/sample_shine.png");
}

// ---- events and timing ----

TEST_F(ArmatureTest, APlayOnceMovementFiresItsFrameEventsAtTheirFramesThenCompletes) {
    Armature* armature = onStage();
    record(armature);
    auto* animation = armature->getAnimation();
    animation->play("sample_Remove");  // 20 frames: fly at 5, spark at 12, RemoveEnd at 20

    // Stops one frame short of the end, so that the next single frame shows playing and complete
    // changing together.
    frames(19);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FALSE(animation->isComplete());
    frames(1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    // Frame 20 carries both its own event and the end of the movement; the frame event must come
    // first.
    EXPECT_EQ(timed(), (Strings{"1 START sample_Remove", "5 fly", "12 spark", "20 RemoveEnd", "20 COMPLETE sample_Remove"}));
    EXPECT_EQ(events[1].bone, "body") << "an event without a bone reports the first bone";
    EXPECT_EQ(events[2].bone, "shine");
    EXPECT_EQ(events[2].origin, 12);
    EXPECT_EQ(events[2].current, 12);

    frames(30);
    EXPECT_EQ(events.size(), 5u) << "a finished movement fires nothing more";
    EXPECT_EQ(animation->getCurrentMovementID(), "sample_Remove");
}

TEST_F(ArmatureTest, OneLongStepFiresEveryCrossedEventInOrderBeforeComplete) {
    Armature* armature = onStage();
    record(armature);
    armature->getAnimation()->play("sample_Remove");
    longStep(1.0f);  // 60 movement frames in one step
    // All entries say frame 1 because the long step happens before the host counts another frame.
    EXPECT_EQ(timed(), (Strings{"1 START sample_Remove", "1 fly", "1 spark", "1 RemoveEnd", "1 COMPLETE sample_Remove"}));
    EXPECT_EQ(events[1].origin, 5);
    EXPECT_EQ(events[1].current, 20) << "the frame the playhead stopped at";
}

TEST_F(ArmatureTest, ALoopingMovementWrapsWithLoopCompleteAndFiresItsEventsEveryPass) {
    Armature* armature = onStage();
    record(armature);
    auto* animation = armature->getAnimation();
    animation->play("sample_Static");  // 30 frames, loops, blink at 15

    frames(90);
    // A wrap reports LOOP_COMPLETE and goes on without a second START; START belongs to a call of
    // play().
    EXPECT_EQ(timed(), (Strings{"1 START sample_Static", "15 blink", "30 LOOP_COMPLETE sample_Static", "45 blink",
                                "60 LOOP_COMPLETE sample_Static", "75 blink", "90 LOOP_COMPLETE sample_Static"}));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FALSE(animation->isComplete());

    events.clear();
    longStep(1.0f);  // two whole passes at once
    EXPECT_EQ(texts(), (Strings{"blink", "LOOP_COMPLETE sample_Static", "blink", "LOOP_COMPLETE sample_Static"}));
    // The previous 90 frames ended on a wrap, so 60 more are two full passes and bring the
    // playhead back to 0.
    EXPECT_EQ(animation->getCurrentFrameIndex(), 0);

    events.clear();
    animation->play("sample_Static");
    longStep(0.25f);  // exactly 15 frames: landing on an event's frame fires it
    // Playing the movement that is already running starts it over, which is why START appears
    // again.
    EXPECT_EQ(texts(), (Strings{"START sample_Static", "blink"}));
}

TEST_F(ArmatureTest, SpeedAndStepChangesMidPassMoveTheEventsAsEveryStepWould) {
    Armature* armature = onStage();
    record(armature);
    auto* animation = armature->getAnimation();
    animation->play("sample_Remove");  // fly at 5, spark at 12, RemoveEnd at 20
    frames(3);
    animation->setSpeedScale(0.5f);
    frames(4);  // 3.5, 4, 4.5, 5
    animation->setSpeedScale(2);
    frames(4);  // 7, 9, 11, 13
    // 0.05 s is 3 movement frames, doubled to 6, which takes the playhead from 13 to 19.
    longStep(0.05f);  // 6 frames at double speed (not counted by the host's frames)
    EXPECT_EQ(animation->getCurrentFrameIndex(), 19);
    frames(1);
    // Host frames add up as 3 + 4 + 4 + 1 = 12. "fly" falls on host frame 7, where the half-speed
    // steps reach 5, and "spark" on 11, where the step from 11 to 13 crosses 12. The last step
    // would reach 21 and ends the movement at 20.
    EXPECT_EQ(timed(), (Strings{"1 START sample_Remove", "7 fly", "11 spark", "12 RemoveEnd", "12 COMPLETE sample_Remove"}));
}

// Armatures step in the order they came on the stage; a call-back sees this frame's step in those
// stepped before its own, and a movement it starts on a later one already steps in this frame.
TEST_F(ArmatureTest, ACallBackSeesThisFramesStepOnlyInTheArmaturesSteppedBeforeIt) {
    Armature* early = onStage();
    Armature* trigger = onStage();
    Armature* late = onStage();
    // Set by hand because record() is not used here: it would install call-backs that write to
    // `events` instead of `seen`.
    mark = static_cast<unsigned>(host->frames());
    Strings seen;
    for (const auto& [armature, label] : {std::pair<Armature*, std::string>{early, "early"}, {late, "late"}}) {
        // The label is captured as `label = label` because a structured binding cannot be captured
        // by its plain name before C++20.
        armature->getAnimation()->setMovementEventCallFunc(
            [this, &seen, label = label](Armature*, MovementEventType type, const std::string& id) {
                if (type == MovementEventType::START) seen.push_back(std::to_string(now()) + " " + label + " " + id);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this, &seen, label = label](ArmatureBone*, const std::string& name, int, int) {
                seen.push_back(std::to_string(now()) + " " + label + " " + name);
            });
    }
    trigger->getAnimation()->setFrameEventCallFunc([&](ArmatureBone*, const std::string& name, int, int) {
        // "fly" is the single event that acts here; the trigger's later events pass without
        // restarting the others.
        if (name != "fly") return;
        seen.push_back(std::to_string(now()) + " early at " + std::to_string(early->getAnimation()->getCurrentFrameIndex()) +
                       ", late at " + std::to_string(late->getAnimation()->getCurrentFrameIndex()));
        early->getAnimation()->play("sample_Remove");
        late->getAnimation()->play("sample_Remove");
    });
    early->getAnimation()->play("sample_Static");
    trigger->getAnimation()->play("sample_Remove");
    late->getAnimation()->play("sample_Static");
    frames(10);
    // In frame 5 `late` has not stepped yet, so its new movement starts at once and reaches "fly"
    // four frames later, in 9. `early` has had its step, so its movement starts in frame 6 and
    // reaches "fly" in 10. Adding the armatures in another order would change these numbers.
    EXPECT_EQ(seen, (Strings{"1 early sample_Static", "1 late sample_Static", "5 early at 5, late at 4",
                             "5 late sample_Remove", "6 early sample_Remove", "9 late fly", "10 early fly"}));
}

TEST_F(ArmatureTest, TheLoopArgumentOverridesTheFilesFlag) {
    Armature* armature = onStage();
    record(armature);
    // The last argument decides looping: 1 repeats a movement the file plays once, and 0 below
    // ends one the file loops.
    armature->getAnimation()->play("sample_Remove", -1, -1, 1);
    frames(40);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    const Strings seen = texts();
    // 40 frames are two passes of 20, each ending in a wrap instead of COMPLETE.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "LOOP_COMPLETE sample_Remove"), 2);

    events.clear();
    armature->getAnimation()->play("sample_Static", -1, -1, 0);
    frames(30);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(texts().back(), "COMPLETE sample_Static");
}

TEST_F(ArmatureTest, PlaybackFollowsTheFileFrameRateTheSpeedScaleAndAStretchedDuration) {
    ASSERT_TRUE(engine::ArmatureDataManager::instance().addArmatureFileInfo("armature/slow.json"));
    struct Case {
        const char* armature;
        const char* movement;
        float speed;
        // A length in frames that the movement is stretched to; -1 keeps the length from the file.
        int durationTween;
        int framesToComplete;
    };
    // The expected count is the length in host frames divided by the speed: 6 / 2 = 3 and 6 / 0.5
    // = 12. For the slow file, 10 frames at 30 per second last 1/3 s, which is 20 host frames.
    const Case cases[] = {
        {"sample_flash", "sample_flash_Play", 1, -1, 6},   // 6 frames at 60 fps
        {"sample_flash", "sample_flash_Play", 2, -1, 3},
        {"sample_flash", "sample_flash_Play", 0.5f, -1, 12},
        {"sample_flash", "sample_flash_Play", 1, 18, 18},  // stretched to 18 frames
        {"sample_slow", "sample_slow_Play", 1, -1, 20},    // 10 frames at 30 fps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " speed " + std::to_string(c.speed));
        Armature* armature = onStage(c.armature);
        armature->getAnimation()->setSpeedScale(c.speed);
        armature->getAnimation()->play(c.movement, -1, c.durationTween);
        int frameCount = 0;
        // The counter goes up with each check of the condition, one per host frame; the limit of
        // 100 ends the loop if a movement never stops.
        host->runUntil(
            [&] {
                ++frameCount;
                return !armature->getAnimation()->isPlaying();
            },
            100);
        EXPECT_EQ(frameCount, c.framesToComplete);
        // Takes the armature off the stage so that it does not step along with the next case.
        armature->removeFromParent();
    }
}

TEST_F(ArmatureTest, PlayingByNameReplacesTheMovementAndPlayingItAgainRestartsIt) {
    Armature* armature = onStage();
    record(armature);
    auto* animation = armature->getAnimation();
    animation->play("sample_Static");
    frames(10);
    animation->play("sample_Remove");
    EXPECT_EQ(animation->getCurrentMovementID(), "sample_Remove");
    frames(10);  // the Static pass would have blinked at its frame 15
    animation->play("sample_Remove");
    EXPECT_EQ(animation->getCurrentFrameIndex(), 0);
    frames(5);
    // The first frame after play() already reaches movement frame 1, so START at 11 puts "fly" at
    // 15, and START at 21 puts it at 25. The two movements that were cut off report no COMPLETE.
    EXPECT_EQ(timed(), (Strings{"1 START sample_Static", "11 START sample_Remove", "15 fly", "21 START sample_Remove",
                                "25 fly"}));
}

TEST_F(ArmatureTest, KeyFramesTweenTheBonePoseLinearly) {
    Armature* armature = onStage();
    armature->getAnimation()->play("sample_Remove");
    frames(5);  // half-way from the key at 0 to the key at 10
    ArmatureBone* body = armature->getBone("body");
    // Half-way between two keys both weigh the same, so each value here is the mean of its two key
    // values.
    expectNear(body->getPosition(), {50, 35});
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(body->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(body->getRotation(), 45);
    EXPECT_EQ(body->getOpacity(), 155);
    EXPECT_EQ(body->getPicture(), "armature/sample_body.png");
    ArmatureBone* shine = armature->getBone("shine");  // no track: keeps its base pose
    expectNear(shine->getPosition(), {40, 50});
    EXPECT_EQ(shine->getOpacity(), 200);

    // Brings the playhead from 5 to 20, the end of the movement, where the last pose stays on
    // show.
    frames(15);
    body = armature->getBone("body");  // bones take the pose when they are looked at
    expectNear(body->getPosition(), {60, 30});
    EXPECT_FLOAT_EQ(body->getScaleX(), 1);
    EXPECT_EQ(body->getOpacity(), 0);
    EXPECT_EQ(body->getPicture(), "armature/sample_body_broken.png");

    armature->getAnimation()->play("sample_Static");  // a new movement shows its first frame at once
    // No frame runs after play(): the look-up itself has to bring the bones to the new movement's
    // first pose.
    body = armature->getBone("body");
    shine = armature->getBone("shine");
    expectNear(body->getPosition(), {40, 40});
    EXPECT_EQ(body->getOpacity(), 255);
    EXPECT_EQ(body->getPicture(), "armature/sample_body.png");
    EXPECT_EQ(shine->getOpacity(), 200) << "a key opacity of 255 keeps the base opacity";
    frames(15);
    EXPECT_EQ(armature->getBone("shine")->getOpacity(), 0);
}

// A run that draws nothing samples no pose; drawing, or looking a bone up, brings it up to date.
TEST_F(ArmatureTest, BonesTakeTheirPoseWhenTheyAreLookedAt) {
    Armature* armature = onStage();
    ArmatureBone* body = armature->getBone("body");
    armature->getAnimation()->play("sample_Remove");
    frames(5);
    // Reading through a pointer fetched earlier does not refresh the pose, although the playhead
    // already stands at 5. Code that keeps a bone pointer must look the bone up again, or have the
    // armature drawn, before trusting its values.
    expectNear(body->getPosition(), {40, 40});  // the pose shown when it was last looked at
    armature->willBeDrawn();
    expectNear(body->getPosition(), {50, 35});
}

// ---- stage, pause, stop ----

TEST_F(ArmatureTest, AnArmatureOffTheStageDoesNotAdvanceAndReplaysAfterBeingAddedAgain) {
    RefPtr<Armature> armature(Armature::create("sample_piece"));
    record(armature.get());
    auto* animation = armature->getAnimation();
    animation->play("sample_Remove");
    frames(30);
    // Even START waits for the first step on the stage, though play() has already marked the
    // movement as playing.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(animation->getCurrentFrameIndex(), 0);
    EXPECT_TRUE(animation->isPlaying());

    scene->addChild(armature.get());
    // The movement begins from 0 now; the 30 frames spent off the stage do not count.
    frames(5);
    armature->removeFromParentAndCleanup(true);
    frames(30);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 5) << "a detached armature holds too";
    scene->addChild(armature.get());
    // 5 frames from before the removal plus 15 reach frame 20, so removal with clean-up keeps both
    // playhead and movement.
    frames(15);
    EXPECT_TRUE(animation->isComplete());

    // As the pool recycles it: detached, re-added elsewhere, played again.
    for (int round = 0; round < 3; ++round) {
        armature->removeFromParentAndCleanup(true);
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        holder->addChild(armature.get());
        events.clear();
        animation->play("sample_Remove");
        frames(20);
        // record() was called once, before the first removal, so a full list in each round shows
        // that the call-backs survive being detached.
        EXPECT_EQ(texts(), (Strings{"START sample_Remove", "fly", "spark", "RemoveEnd", "COMPLETE sample_Remove"}));
        // The holder goes with the armature still inside it; the test's own reference keeps the
        // armature alive for the next round.
        holder->removeFromParent();
    }
}

TEST_F(ArmatureTest, PausingTheNodeOrTheAnimationHoldsTheMovement) {
    Armature* armature = onStage();
    auto* animation = armature->getAnimation();
    animation->play("sample_Remove");
    frames(3);

    // Pauses from the node's side; further down the animation is paused on its own. Each must hold
    // the playhead without ending the movement.
    armature->pauseSchedulerAndActions();
    frames(10);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 3);
    EXPECT_TRUE(animation->isPlaying());
    armature->resumeSchedulerAndActions();
    frames(2);
    // 3 + 2 = 5: the ten paused frames are not made up for on resuming.
    EXPECT_EQ(animation->getCurrentFrameIndex(), 5);

    animation->pause();
    frames(10);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 5);
    EXPECT_TRUE(animation->isPlaying()) << "a paused movement has not ended";
    EXPECT_TRUE(animation->isPaused());
    animation->resume();
    frames(15);
    EXPECT_TRUE(animation->isComplete());
}

TEST_F(ArmatureTest, StopHoldsThePoseAndEndsPlayingWithoutEvents) {
    Armature* armature = onStage();
    record(armature);
    auto* animation = armature->getAnimation();
    animation->play("sample_Remove");
    frames(5);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    // Not complete either, which tells a stopped movement from one that ran to its end.
    EXPECT_FALSE(animation->isComplete());
    frames(30);
    EXPECT_EQ(texts(), (Strings{"START sample_Remove", "fly"}));
    // The pose of frame 5 is still shown 30 frames later, half-way between its keys.
    expectNear(armature->getBone("body")->getPosition(), {50, 35});
    EXPECT_EQ(animation->getCurrentMovementID(), "sample_Remove");
}

// ---- bad input ----

TEST_F(ArmatureTest, BadAnimationInputLogsAndGivesTheDocumentedEmptyResult) {
    auto& manager = engine::ArmatureDataManager::instance();
    auto fileIsRefused = [&](const char* file, const char* armature) {
        // The inner function runs later, from the table's loop, when the parameters of the outer
        // one are gone. It therefore copies the two string pointers; the manager reference refers
        // to the single instance and stays good.
        return [&manager, file, armature] {
            EXPECT_FALSE(manager.addArmatureFileInfo(file));
            EXPECT_EQ(manager.getArmatureData(armature), nullptr);
        };
    };
    struct Case {
        const char* label;
        std::function<void()> act;  // does the bad thing and checks the empty result
        // Part of a line that must appear in the log while `act` runs; the rest of the line is not
        // compared.
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", fileIsRefused("armature/no_such_file.json", "no_such"), "missing or empty file"},
        {"malformed JSON", fileIsRefused("armature/bad_malformed.json", "broken"), "malformed JSON"},
        {"wrong type", fileIsRefused("armature/bad_types.json", "bad_types"), "duration: expected an integer"},
        {"missing movements", fileIsRefused("armature/bad_no_movements.json", "bad_no_movements"),
         "movements: missing"},
        {"unknown armature name",
         [&] {
             Armature* armature = Armature::create("no_such_armature");
             // An unknown name gives an empty armature, not null, so callers can add and play it
             // without a check. In this lambda a failed ASSERT returns from the lambda alone, not
             // from the test.
             ASSERT_NE(armature, nullptr);
             scene->addChild(armature);
             EXPECT_EQ(armature->getChildrenCount(), 0u);
             EXPECT_EQ(armature->getContentSize(), engine::Size(0, 0));
             EXPECT_EQ(armature->getArmatureData(), nullptr);
             EXPECT_EQ(armature->getAnimation()->getMovementCount(), 0);
             armature->getAnimation()->play("anything");
             frames(2);
             EXPECT_FALSE(armature->getAnimation()->isPlaying());
         },
         "no armature named \"no_such_armature\""},
        {"unknown movement",
         [&] {
             Armature* armature = onStage();
             record(armature);
             armature->getAnimation()->play("sample_Static");
             frames(1);
             // Drops the events of the movement that did play, so the emptiness check below covers
             // the two failed calls alone.
             events.clear();
             armature->getAnimation()->play("sample_Missing");
             armature->getAnimation()->playByIndex(7);
             frames(40);
             EXPECT_FALSE(armature->getAnimation()->isPlaying());
             // A failed play() also ends the movement that was running: "sample_Static" loops and
             // would otherwise still be playing.
             EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "");
             EXPECT_TRUE(events.empty());
             // A second capture starts empty, so it shows just what the repeated call logs.
             engine::LogCapture again;
             armature->getAnimation()->play("sample_Missing");
             EXPECT_TRUE(again.lines().empty()) << "logged once per name";
         },
         "no movement \"sample_Missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so that a line logged by an earlier case cannot satisfy
        // this one.
        engine::LogCapture log;
        c.act();
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "(nothing logged)" : log.lines().back());
    }
}

// ---- waiting for a movement ----

TEST_F(ArmatureTest, AWaitIsReachedOnceAtItsEventAtThePassEndOrAtOnceWhenNothingCanPlay) {
    // Each case plays one movement with a wait attached and states when, if at all, the wait is
    // reached.
    struct Case {
        const char* label;
        const char* armature;
        const char* movement;
        const char* event;  // nullptr: wait for the pass end; "": any frame event
        int reachedAt;      // host frame; 0 before play returns, -1 never
        const char* logged; // nullptr: nothing
        bool replaced = false;  // another movement is played at frame 3
    };
    // The flash movement lacks the event, so its wait falls back to the end of its 6 frames. Where
    // nothing can play, the call-back runs inside the call itself, and a wait whose movement is
    // replaced is dropped without being called.
    const Case cases[] = {
        {"named event", "sample_piece", "sample_Remove", "RemoveEnd", 20, nullptr},
        {"any frame event", "sample_piece", "sample_Remove", "", 5, nullptr},
        {"pass end of a movement that plays once", "sample_piece", "sample_Remove", nullptr, 20, nullptr},
        {"pass end of a looping movement", "sample_piece", "sample_Static", nullptr, 30, nullptr},
        {"movement without the event: its end", "sample_flash", "sample_flash_Play", "RemoveEnd", 6,
         "has no frame event \"RemoveEnd\""},
        {"missing movement: at once", "sample_piece", "sample_Missing", "RemoveEnd", 0,
         "no movement \"sample_Missing\" to play; what waits for it goes on at once"},
        {"empty armature: at once", "no_such_armature", "anything", nullptr, 0, "no movement \"anything\""},
        {"replaced before its event: cancelled", "sample_piece", "sample_Remove", "RemoveEnd", -1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Armature* armature = onStage(c.armature);
        engine::LogCapture log;
        mark = static_cast<unsigned>(host->frames());
        std::vector<unsigned> reached;
        // True while the play call is on the stack; a call-back that arrives then is recorded as
        // 0, apart from the later frames that count from 1.
        bool inPlay = true;
        auto* animation = armature->getAnimation();
        const auto onReach = [&] { reached.push_back(inPlay ? 0 : now()); };
        // A null pointer and an empty string differ here: null waits for the pass end, "" for
        // whichever frame event comes first.
        if (c.event) {
            animation->playUntilFrameEvent(c.movement, c.event, onReach);
        } else {
            animation->playUntil(c.movement, onReach);
        }
        inPlay = false;
        // 70 frames cover two ends of the 30-frame loop, so a wait that fired again on the second
        // pass would show up. Stepping one frame at a time lets the replacement happen between
        // frames 3 and 4.
        for (int frame = 1; frame <= 70; ++frame) {
            frames(1);
            if (c.replaced && frame == 3) animation->play("sample_Static");
        }
        // Comparing whole lists checks the count as well as the time: a second call would add an
        // entry.
        EXPECT_EQ(reached, c.reachedAt < 0 ? std::vector<unsigned>{} : std::vector<unsigned>{unsigned(c.reachedAt)});
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1) << (log.lines().empty() ? "(nothing logged)" : log.lines().back());
        } else {
            // The text after `<<` is evaluated on failure alone, so front() is not reached while
            // the list is empty.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
        armature->removeFromParent();
    }
}

// ---- call-backs that change the world ----

TEST_F(ArmatureTest, CallBacksMayPlayStopRemoveOrReleaseTheArmature) {
    struct Case {
        const char* label;
        const char* trigger;  // a frame event name, or "COMPLETE"
        std::function<void(Armature* self, Armature* other)> react;
        Strings expected;  // events of `self` over one long step and one more frame
        bool selfSurvives;
        bool otherSurvives;
        bool testHoldsAReference = false;
    };
    // Also expected where the armature is removed or released in mid-step: taking it away does not
    // cut short the events of the step in progress. The armature therefore has to last until that
    // step is over, even when its last reference is dropped in a call-back.
    const Strings all = {"START sample_Remove", "fly", "spark", "RemoveEnd", "COMPLETE sample_Remove"};
    // Playing or stopping in a call-back does end the current step. After "fly" at frame 5 of a
    // 60-frame step, 55 frames are left; if they passed to "sample_Static", its "blink" at 15
    // would appear in the list.
    const Case cases[] = {
        {"plays another movement from a frame event", "fly",
         [](Armature* self, Armature*) { self->getAnimation()->play("sample_Static"); },
         {"START sample_Remove", "fly", "START sample_Static"}, true, true},
        {"plays another movement on COMPLETE", "COMPLETE",
         [](Armature* self, Armature*) { self->getAnimation()->play("sample_Static"); },
         {"START sample_Remove", "fly", "spark", "RemoveEnd", "COMPLETE sample_Remove", "START sample_Static"}, true, true},
        {"stops from a frame event", "fly",
         [](Armature* self, Armature*) { self->getAnimation()->stop(); },
         {"START sample_Remove", "fly"}, true, true},
        {"removes it from its parent on COMPLETE", "COMPLETE",
         [](Armature* self, Armature*) { self->removeFromParentAndCleanup(true); }, all, false, true},
        {"removes it from its parent mid-movement", "fly",
         [](Armature* self, Armature*) { self->removeFromParentAndCleanup(true); }, all, false, true},
        {"releases the last reference", "fly",
         [](Armature* self, Armature*) {
             self->removeFromParentAndCleanup(true);  // the test's own reference is now the last
             // Gives back the reference taken with retain() in the loop below. The call-back is
             // still running at this point, inside the object being released.
             self->release();
         },
         all, false, true, true},
        {"replaces its own call-back", "fly",
         [this](Armature* self, Armature*) {
             // The running call-back is replaced while it is on the stack. It still records "fly"
             // itself afterwards, and the new one takes over from "spark" within the same step.
             self->getAnimation()->setFrameEventCallFunc(
                 [this](ArmatureBone*, const std::string& name, int, int) { events.push_back({0, "new " + name, "", -1, -1}); });
         },
         {"START sample_Remove", "fly", "new spark", "new RemoveEnd", "COMPLETE sample_Remove"}, true, true},
        {"removes an armature that steps later in the frame", "fly",
         [](Armature*, Armature* other) { other->removeFromParentAndCleanup(true); }, all, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        events.clear();
        // The order matters: `self` comes on the stage first and steps first, so it can remove
        // `other` before that one has had its turn.
        Armature* self = onStage();
        Armature* other = onStage();
        if (c.testHoldsAReference) self->retain();
        // While the pool still held a reference, removal in a call-back could not destroy the
        // armature and the cases would prove nothing about lifetime.
        engine::AutoreleasePool::instance().drain();  // from here the parent (and the test) own them
        WeakRef<Armature> selfAlive(self), otherAlive(other);
        record(self);
        auto react = [&c, self, other] { c.react(self, other); };
        // Each records after reacting, so a call-back destroyed by its own reaction is caught using itself.
        auto frameCallback = [this, &c, react](ArmatureBone*, const std::string& name, int, int) {
            if (name == c.trigger) react();
            events.push_back({0, name, "", -1, -1});
        };
        auto movementCallback = [this, &c, react](Armature*, MovementEventType type, const std::string& id) {
            std::string text = std::string(typeName(type)) + " " + id;
            // The type is checked as well as the trigger, so START does not set off the reaction.
            if (type == MovementEventType::COMPLETE && std::string(c.trigger) == "COMPLETE") react();
            events.push_back({0, text, "", -1, -1});
        };
        self->getAnimation()->setFrameEventCallFunc(frameCallback);
        self->getAnimation()->setMovementEventCallFunc(movementCallback);
        self->getAnimation()->play("sample_Remove");
        other->getAnimation()->play("sample_Remove");

        longStep(1.0f);
        // One ordinary frame more gives a movement started in a call-back the chance to report its
        // START.
        frames(1);
        EXPECT_EQ(texts(), c.expected);
        // The weak references turn false once their armature is destroyed; the raw pointers must
        // not be used to find that out.
        EXPECT_EQ(bool(selfAlive), c.selfSurvives);
        EXPECT_EQ(bool(otherAlive), c.otherSurvives);
        // `other` may have been destroyed by the reaction, so it is used only after this check.
        if (otherAlive) {
            EXPECT_TRUE(other->getAnimation()->isComplete()) << "the other armature stepped normally";
        }
        // Clears what the reaction left on the stage, so the next case starts with its own two
        // armatures alone.
        scene->removeAllChildren();
    }
}
