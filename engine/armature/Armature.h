#pragma once
// Armatures: nodes built from a loaded armature definition, one ArmatureBone child per bone, and
// the ArmatureAnimation that plays the definition's movements on those bones.
//
// Ownership: an Armature owns its ArmatureAnimation (getAnimation() lives exactly as long as the
// armature) and, as any node, its bones; it shares its definition with the data manager, so
// purging the manager never pulls data from under a live armature. The box (content size) comes
// from the definition; the anchor is the box's centre and bone offsets are measured from there.
// An unknown name gives an empty armature: it has no bones, no size and no movement, and playing on
// it leaves it not playing. Missing armatures and movements log once per name until the data
// manager is purged. init() still succeeds, so create() never returns null and classes that
// derive from Armature always finish their set-up.
//
// Timing: every armature that is running (between onEnter and onExit) advances once per frame in
// the Director's animation phase, by dt x the file's frame rate x the speed scale. Armatures off
// the stage, and armatures whose node is held by pauseSchedulerAndActions(), keep their movement
// where it is; so does ArmatureAnimation::pause(). A movement started before a frame's animation
// phase already advances in that phase: with a 1/60 s step and 60 frames per second, the n-th
// frame after play() moves the playhead from n - 1 to n.
// Clock: an armature is only visited in the steps where it may reach something (its first step, a
// frame event, the end or a loop wrap); the steps in between, which only move the playhead, are
// added when it is read (getCurrentFrameIndex, the pose) or when its stepping changes (play, stop,
// pause, speed, leaving the stage), as the very same float additions in the same order, so every
// event falls on the frame it would fall on if every armature were stepped every frame.
// Pose: the bones take the pose of the playhead's frame when they are looked at — when the tree
// is drawn (willBeDrawn), or through getBone / getBones — not at every step, so a run that draws
// nothing samples no pose.
//
// Waiting for a movement: playUntil() and playUntilFrameEvent() are for callers whose work goes on
// when a movement gets somewhere (a removal that ends at "RemoveEnd", a tile replaced when its
// movement ends). The wait is reached once: at the named frame event, or at the end of the first
// pass (COMPLETE or LOOP_COMPLETE) when the movement has none (logged once); a movement that cannot
// play at all (an empty armature, no such movement) logs once and reaches it at once, before
// playUntil returns — nothing waits for ever on content that cannot play. Another play or stop
// cancels the wait, as does the armature's destruction; the call-back then never runs.
//
// Events, per step and in this order: START of a movement begun since the last step; the frame
// events whose frame the playhead reached, each once per pass, in frame order (an event on frame
// 0 comes with the first step of a pass, one on the last frame before the movement's end); then
// COMPLETE (a movement that plays once reached its end: isPlaying() is false from then on) or
// LOOP_COMPLETE (a looping movement wrapped; one step may wrap several times). A call-back may
// play, stop, remove or release the armature: the armature is kept alive until its delivery ends,
// and once a call-back plays or stops a movement the rest of the stale step is dropped. Strings
// handed to call-backs are valid for the call only.
//
// Index: ArmatureBone, ArmatureAnimation, Armature.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Node.h"

namespace engine {

class Armature;

// One bone: a node that shows a picture, posed by its armature's movement. The renderer draws it
// as a sprite of that picture centred on the bone's position. Final, so that posing every bone of
// every running armature each frame makes direct calls.
class ArmatureBone final : public Node {
public:
    // A bone showing a copy of `picture`.
    static ArmatureBone* create(const std::string& name, const std::string& picture);
    // A bone showing `picture` itself: an armature's bones share their definition's strings.
    static ArmatureBone* create(const std::string& name, std::shared_ptr<const std::string> picture);
    using Node::init;
    bool init(const std::string& name, std::shared_ptr<const std::string> picture);

    const std::string& getPicture() const;
    void setPicture(std::shared_ptr<const std::string> picture) { m_picture = std::move(picture); }
    // The armature the bone belongs to; null once it was taken out of it.
    Armature* getArmature() const;

private:
    std::shared_ptr<const std::string> m_picture;
};

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameEventCallback = std::function<void(ArmatureBone* bone, const std::string& eventName,
                                                  int originFrameIndex, int currentFrameIndex)>;

    explicit ArmatureAnimation(Armature& armature) : m_armature(armature) {}
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts `movement` from its first frame at once, replacing (or restarting) the current one.
    // durationTween > 0 stretches the movement to that many frames; loop -1 takes the file's
    // flag, 0 plays once, > 0 loops. durationTo and tweenEasing are accepted for callers written
    // against blended playback: movements start without a cross-fade and tween linearly.
    // An unknown movement logs once per name and stops the animation without events.
    void play(const std::string& movement, int durationTo = -1, int durationTween = -1, int loop = -1,
              int tweenEasing = 10000);
    // Plays `movement` and runs `reached` once at the end of its first pass (see the top of the file).
    void playUntil(const std::string& movement, std::function<void()> reached);
    // As playUntil, reached at the first frame event named `event` ("" for any frame event).
    void playUntilFrameEvent(const std::string& movement, const std::string& event, std::function<void()> reached);
    // By position in the file; out of range is treated as an unknown movement.
    void playByIndex(int index, int durationTo = -1, int durationTween = -1, int loop = -1, int tweenEasing = 10000);
    // Holds the pose where it is; no event follows. The movement's name stays current.
    void stop();
    // A paused movement keeps counting as playing; resume() goes on from the same frame.
    void pause();
    void resume();

    // True from play() until a movement that plays once has ended or stop() was called.
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    // True once a movement that plays once has reached its end (until the next play or stop).
    bool isComplete() const { return m_complete; }
    // The movement last played, or "" when none is (none yet, or the last play failed).
    const std::string& getCurrentMovementID() const;
    // The playhead in frames of the current pass.
    int getCurrentFrameIndex() const;
    bool hasMovement(const std::string& movement) const;
    int getMovementCount() const;
    // Multiplies the playback rate; negative counts as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return m_speedScale; }

    void setMovementEventCallFunc(MovementEventCallback callback) { m_movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameCallback = std::move(callback); }

    Armature* getArmature() const { return &m_armature; }

private:
    friend class Armature;
    friend class ArmatureClock;
    struct Pending {
        const FrameEventDef* frameEvent;  // null for a movement event
        MovementEventType type;
        int currentFrame;
    };

    // A caller of playUntil waiting for the movement started by the play of `generation`.
    struct Wait {
        std::function<void()> reached;
        std::string event;  // the frame event that reaches it; "" for any
        bool byFrameEvent = false;
        unsigned generation = 0;
    };

    void start(const MovementDef& movement, int durationTween, int loop);
    void startWait(const std::string& movement, bool byFrameEvent, const std::string& event,
                   std::function<void()> reached);
    // The event reaches the wait of the movement playing.
    bool reaches(const Pending& event) const;
    void reachWait();
    void refuse(const std::string& what);
    void halt();
    // The armature's due step, in full: advances (queueing what happened), sets the next due step,
    // then delivers the queue. The delivery may destroy the armature, and this with it.
    void stepDue(float dt);
    // A movement plays, not paused: a step has something to do.
    bool isStepping() const { return m_playing && !m_paused && m_movement; }
    // Adds the steps the clock has taken since this armature last caught up (none unless it steps).
    void catchUp() const;
    // After any change to what or whether it steps: the step it is next due at, if any.
    void reschedule();
    // How many of the coming steps surely reach neither the next frame event nor the end.
    // Also keeps the playhead those steps lead to in m_quietFrame.
    uint64_t quietSteps(double frames);
    uint64_t dueStep();
    double framesPerStep(float dt) const;
    void advance(float dt);
    // The next frame event's frame, or the end when no event is left in this pass.
    double stopFrame() const;
    void queueFrameEventsUpTo(double frame);
    void deliver();
    void send(const Pending& event);

    Armature& m_armature;
    const MovementDef* m_movement = nullptr;
    mutable double m_frame = 0;
    mutable uint64_t m_clock = 0;  // the clock's steps this playhead has taken, or been passed by
    double m_quietFrame = 0;       // the playhead just before the due step
    double m_framesPerSecond = 60;
    size_t m_nextEvent = 0;  // first frame event of the current pass not yet reached
    double m_stopFrame = 0;  // stopFrame() as of the last step: before it, a step only moves the pose
    float m_speedScale = 1;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    unsigned m_generation = 0;  // changes with every play and stop
    std::vector<Pending> m_queue;
    MovementEventCallback m_movementCallback;
    FrameEventCallback m_frameCallback;
    Wait m_wait;
};

class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    Armature();
    ~Armature() override;
    using Node::init;
    // Builds the armature `name` from the data manager (see the top of this file for unknown names).
    virtual bool init(const std::string& name);

    ArmatureAnimation* getAnimation() { return &m_animation; }
    // Null for an empty armature.
    const ArmatureDef* getArmatureData() const { return m_data.get(); }
    // Bones in the pose of the playhead's frame.
    ArmatureBone* getBone(const std::string& name) const;
    // In definition order, posed as getBone's.
    const std::vector<RefPtr<ArmatureBone>>& getBones() const;

    void onEnter() override;
    void onExit() override;
    void pauseSchedulerAndActions() override;
    void resumeSchedulerAndActions() override;
    void willBeDrawn() override { poseBones(); }

    // Checks for whole runs: after every animation phase each armature that steps is brought up to
    // date, and a step the clock passed over that reached a frame event or the end is a mismatch.
    static void setVerifyQuietSteps(bool on);
    static long getQuietStepsVerified();
    static long getQuietStepMismatches();

private:
    friend class ArmatureAnimation;
    // A pose the bones have yet to take.
    struct DuePose {
        const MovementDef* movement = nullptr;
        double frame = 0;
        bool due = false;
    };

    friend class ArmatureClock;
    static void advanceRunning(float dt);
    // On the stage, not held, playing: the clock has it among the armatures that step.
    bool steps() const { return m_entry != 0 && !schedulesArePaused() && m_animation.isStepping(); }
    void showPoseLater(const MovementDef* movement, double frame) const { m_pose = {movement, frame, true}; }
    void poseBones() const;
    void showPose(const MovementDef* movement, double frame) const;
    ArmatureBone* boneFor(const FrameEventDef& event) const;

    std::shared_ptr<const ArmatureDef> m_data;
    std::vector<RefPtr<ArmatureBone>> m_bones;  // also children; kept so a removed bone is never dangling
    ArmatureAnimation m_animation{*this};
    mutable DuePose m_pose;
    uint64_t m_entry = 0;  // when it last came on the stage, in the order of entries; 0 off the stage
    uint64_t m_due = 0;    // the clock's step at which it is next stepped in full
    // Its place in the clock's list of m_due (no list when it does not step).
    struct DueList;
    DueList* m_dueList = nullptr;
    Armature* m_duePrev = nullptr;
    Armature* m_dueNext = nullptr;
    Armature* m_dueAside = nullptr;  // while the clock reschedules every armature at once
};

}  // namespace engine
