// Index: the clock, ArmatureBone, ArmatureAnimation (control, stepping, delivery), Armature.
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Playhead comparisons allow for the rounding of float frame steps (1/60 s is not exact).
constexpr double kFrameEpsilon = 1e-4;

// An armature is looked at again at least this often (in steps) even when nothing is due: the
// wheel of due steps has one list per step this far ahead.
constexpr uint64_t kWheelSteps = 128;
constexpr uint64_t kMaxQuietSteps = kWheelSteps - 2;
constexpr uint64_t kNever = ~uint64_t(0);

struct QuietStepChecks {
    bool on = false;
    long verified = 0;
    long mismatches = 0;
} quietChecks;

}  // namespace

struct Armature::DueList {
    Armature* first = nullptr;
    Armature* last = nullptr;
};

// The animation phase's clock. Each phase is one step of every armature that steps. Those are kept
// in lists by the step they are next due at, one list per coming step (a wheel, since no armature
// is due further ahead than kWheelSteps), each in the order the armatures came on the stage, which
// is the order a walk over the stage steps them in. Those whose playhead cannot move wait apart.
// Plain data without a destructor, so armatures destroyed late in the process still leave it.
class ArmatureClock {
public:
    using DueList = Armature::DueList;

    // The steps an armature has been passed by: during a phase, those after the one being stepped
    // (and on the stage when the phase began) have yet to take this phase's step.
    uint64_t stepsSeenBy(const Armature& armature) const {
        const uint64_t entry = armature.m_entry;
        return m_walking && entry > m_cursor && entry < m_walkEnd ? m_steps - 1 : m_steps;
    }
    float dt() const { return m_dt; }
    uint64_t newEntry() { return ++m_entries; }

    void phase(float dt) {
        if (dt != m_dt) changeDt(dt);
        ++m_steps;
        m_walking = true;
        m_cursor = 0;
        m_walkEnd = m_entries + 1;
        // Stepping an armature moves it to a later list (or none), so the first is always the next.
        const DueList& due = m_wheel[m_steps % kWheelSteps];
        while (Armature* armature = due.first) {
            KPX_ASSERT(armature->m_due == m_steps, "an armature due at another step is in this step's list");
            armature->m_animation.catchUp();  // the quiet steps before this one
            m_cursor = armature->m_entry;
            armature->m_animation.stepDue(dt);  // may destroy it
        }
        m_walking = false;
        if (quietChecks.on) verifyQuietSteps();
    }

    // Puts the armature in the list of its m_due, in entry order. Searched from the end: armatures
    // stepped together are scheduled in entry order, and mostly together again.
    void schedule(Armature* armature) {
        unschedule(armature);
        DueList& list = armature->m_due == kNever ? m_held : m_wheel[armature->m_due % kWheelSteps];
        Armature* before = list.last;
        while (before && before->m_entry > armature->m_entry) before = before->m_duePrev;
        Armature* after = before ? before->m_dueNext : list.first;
        armature->m_duePrev = before;
        armature->m_dueNext = after;
        (before ? before->m_dueNext : list.first) = armature;
        (after ? after->m_duePrev : list.last) = armature;
        armature->m_dueList = &list;
    }
    void unschedule(Armature* armature) {
        DueList* list = armature->m_dueList;
        if (!list) return;
        Armature* before = armature->m_duePrev;
        Armature* after = armature->m_dueNext;
        (before ? before->m_dueNext : list->first) = after;
        (after ? after->m_duePrev : list->last) = before;
        armature->m_dueList = nullptr;
        armature->m_duePrev = armature->m_dueNext = nullptr;
    }

private:
    // `f` must leave the lists as they are.
    template <class F>
    void forEachScheduled(F&& f) const {
        for (const DueList& list : m_wheel)
            for (Armature* a = list.first; a; a = a->m_dueNext) f(a);
        for (Armature* a = m_held.first; a; a = a->m_dueNext) f(a);
    }

    // The skipped steps so far were taken at the old dt: add them before the new one counts.
    void changeDt(float dt) {
        forEachScheduled([](Armature* armature) { armature->m_animation.catchUp(); });
        m_dt = dt;
        // Every due step changes: take them all out, then schedule each again.
        Armature* all = nullptr;
        forEachScheduled([&all](Armature* armature) { armature->m_dueAside = std::exchange(all, armature); });
        for (DueList& list : m_wheel) list = {};
        m_held = {};
        for (Armature* armature = all; armature; armature = armature->m_dueAside) {
            armature->m_dueList = nullptr;
            armature->m_due = armature->m_animation.dueStep();
            schedule(armature);
        }
    }

    void verifyQuietSteps() const {
        forEachScheduled([](Armature* armature) {
            const ArmatureAnimation& animation = armature->m_animation;
            if (animation.m_startPending) return;  // due at the next step
            animation.catchUp();
            ++quietChecks.verified;
            if (!(animation.m_frame + kFrameEpsilon < animation.m_stopFrame)) ++quietChecks.mismatches;
        });
    }

    DueList m_wheel[kWheelSteps];  // the armatures due at step s are in m_wheel[s % kWheelSteps]
    DueList m_held;                // stepping, but no step moves their playhead
    uint64_t m_steps = 0;
    uint64_t m_entries = 0;
    float m_dt = 0;
    bool m_walking = false;
    uint64_t m_cursor = 0;   // the entry of the armature being stepped
    uint64_t m_walkEnd = 0;  // armatures entered from here on wait for the next phase
};

namespace {

ArmatureClock theClock;
ArmatureClock& clock() { return theClock; }

// `frame` after `steps` additions of `frames`, one by one in order: the same sum, bit for bit, as
// a step every frame makes. Four to a pass, as the additions are the bulk of a long quiet stretch.
double addSteps(double frame, double frames, uint64_t steps) {
    for (; steps >= 4; steps -= 4) {
        frame += frames;
        frame += frames;
        frame += frames;
        frame += frames;
    }
    for (; steps > 0; --steps) frame += frames;
    return frame;
}

const BoneTrack* trackOf(const MovementDef& movement, size_t boneIndex) {
    for (const BoneTrack& track : movement.tracks)
        if (track.boneIndex == boneIndex) return &track;
    return nullptr;
}

// `data` holds `base` and the key frames sampled into `key`.
void showBonePose(ArmatureBone& bone, const std::shared_ptr<const ArmatureDef>& data, const BoneDef& base,
                  const TrackSample& key, Vec2 centre) {
    bone.setPosition(centre + base.offset + key.offset);
    bone.setScaleX(base.scaleX * key.scaleX);
    bone.setScaleY(base.scaleY * key.scaleY);
    bone.setRotation(base.rotation + key.rotation);
    bone.setOpacity(static_cast<unsigned char>((base.opacity * key.opacity + 127) / 255));
    const std::string* picture = key.picture && !key.picture->empty() ? key.picture : &base.picture;
    if (&bone.getPicture() != picture) bone.setPicture(std::shared_ptr<const std::string>(data, picture));
}

}  // namespace

// ---- ArmatureBone ----

ArmatureBone* ArmatureBone::create(const std::string& name, const std::string& picture) {
    return create(name, std::make_shared<const std::string>(picture));
}

ArmatureBone* ArmatureBone::create(const std::string& name, std::shared_ptr<const std::string> picture) {
    return createAutoreleased<ArmatureBone>(name, std::move(picture));
}

bool ArmatureBone::init(const std::string& name, std::shared_ptr<const std::string> picture) {
    setName(name);
    m_picture = std::move(picture);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);  // an armature fading out fades its bones
    return true;
}

const std::string& ArmatureBone::getPicture() const {
    static const std::string none;
    return m_picture ? *m_picture : none;
}

Armature* ArmatureBone::getArmature() const { return dynamic_cast<Armature*>(getParent()); }

// ---- ArmatureAnimation: control ----

void ArmatureAnimation::play(const std::string& movement, int durationTo, int durationTween, int loop, int tweenEasing) {
    (void)durationTo, (void)tweenEasing;
    const ArmatureDef* data = m_armature.getArmatureData();
    const MovementDef* def = data ? data->findMovement(movement) : nullptr;
    if (!def) return refuse("movement \"" + movement + "\"");
    start(*def, durationTween, loop);
}

void ArmatureAnimation::playUntil(const std::string& movement, std::function<void()> reached) {
    startWait(movement, false, std::string(), std::move(reached));
}

void ArmatureAnimation::playUntilFrameEvent(const std::string& movement, const std::string& event,
                                            std::function<void()> reached) {
    startWait(movement, true, event, std::move(reached));
}

void ArmatureAnimation::startWait(const std::string& movement, bool byFrameEvent, const std::string& event,
                                  std::function<void()> reached) {
    const ArmatureDef* data = m_armature.getArmatureData();
    const MovementDef* def = data ? data->findMovement(movement) : nullptr;
    const std::string& name = m_armature.getName();
    if (!def) {
        ArmatureDataManager::instance().logMissingOnce(
            name + "/waits for/" + movement,
            "Armature \"" + name + "\": no movement \"" + movement + "\" to play; what waits for it goes on at once");
        halt();
        m_movement = nullptr;
        reschedule();
        if (reached) reached();  // last: it may remove or release the armature
        return;
    }
    if (byFrameEvent && std::none_of(def->events.begin(), def->events.end(), [&](const FrameEventDef& e) {
            return event.empty() || e.name == event;
        }))
        ArmatureDataManager::instance().logMissingOnce(
            name + "/waits for/" + movement + "/" + event,
            "Armature \"" + name + "\": movement \"" + movement + "\" has no frame event" +
                (event.empty() ? std::string() : " \"" + event + "\"") + "; its end stands for it");
    start(*def, -1, -1);
    m_wait = {std::move(reached), event, byFrameEvent, m_generation};
}

bool ArmatureAnimation::reaches(const Pending& event) const {
    if (!m_wait.reached || m_wait.generation != m_generation) return false;
    if (!event.frameEvent) return event.type != MovementEventType::START;
    return m_wait.byFrameEvent && (m_wait.event.empty() || event.frameEvent->name == m_wait.event);
}

// Runs the wait's call-back once; the wait is over before it runs.
void ArmatureAnimation::reachWait() {
    std::function<void()> reached;
    reached.swap(m_wait.reached);
    if (reached) reached();
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop, int tweenEasing) {
    (void)durationTo, (void)tweenEasing;
    if (index < 0 || index >= getMovementCount()) return refuse("movement number " + std::to_string(index));
    start(m_armature.getArmatureData()->movements[static_cast<size_t>(index)], durationTween, loop);
}

void ArmatureAnimation::start(const MovementDef& movement, int durationTween, int loop) {
    halt();
    m_movement = &movement;
    m_frame = 0;
    m_nextEvent = 0;
    m_stopFrame = stopFrame();
    m_loop = loop < 0 ? movement.loop : loop > 0;
    double stretch = durationTween > 0 ? static_cast<double>(movement.duration) / durationTween : 1.0;
    m_framesPerSecond = m_armature.getArmatureData()->frameRate * stretch;
    m_playing = true;
    m_startPending = true;
    m_armature.showPoseLater(m_movement, 0);
    reschedule();
}

void ArmatureAnimation::refuse(const std::string& what) {
    const std::string& name = m_armature.getName();
    ArmatureDataManager::instance().logMissingOnce(name + "/" + what,
                                                   "Armature \"" + name + "\": no " + what + " to play");
    halt();
    m_movement = nullptr;
    reschedule();
}

void ArmatureAnimation::halt() {
    catchUp();
    ++m_generation;
    m_wait.reached = nullptr;
    m_playing = m_paused = m_complete = m_startPending = false;
}

void ArmatureAnimation::stop() {
    halt();
    reschedule();
}

void ArmatureAnimation::pause() {
    catchUp();
    m_paused = m_playing;
    reschedule();
}

void ArmatureAnimation::resume() {
    catchUp();
    m_paused = false;
    reschedule();
}

void ArmatureAnimation::setSpeedScale(float scale) {
    catchUp();
    m_speedScale = scale > 0 ? scale : 0;
    reschedule();
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    catchUp();
    return static_cast<int>(m_frame + kFrameEpsilon);
}

bool ArmatureAnimation::hasMovement(const std::string& movement) const {
    const ArmatureDef* data = m_armature.getArmatureData();
    return data && data->findMovement(movement);
}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureDef* data = m_armature.getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

// ---- ArmatureAnimation: stepping ----

double ArmatureAnimation::framesPerStep(float dt) const {
    const double frames = static_cast<double>(dt) * m_framesPerSecond * m_speedScale;
    return std::isfinite(frames) && frames > 0 ? frames : 0;
}

// The additions a step every frame would have made, one by one: the same sum, bit for bit.
void ArmatureAnimation::catchUp() const {
    const uint64_t seen = clock().stepsSeenBy(m_armature);
    if (m_clock < seen && m_armature.m_dueList) {
        if (seen + 1 == m_armature.m_due) {
            m_frame = m_quietFrame;  // the sum quietSteps made when it was scheduled
        } else if (const double frames = framesPerStep(clock().dt()); frames > 0) {
            m_frame = addSteps(m_frame, frames, seen - m_clock);
        }
        m_armature.showPoseLater(m_movement, m_frame);
    }
    m_clock = seen;
}

uint64_t ArmatureAnimation::quietSteps(double frames) {
    if (m_startPending) return 0;
    if (frames <= 0) return kNever;  // the playhead holds: nothing is ever reached
    // The very additions the coming steps make, up to the first that reaches the stop frame. The
    // playhead only grows, so the steps a division says stay a step short of the stop frame are
    // added without a test each, and the sum tested once; the last few are tested one by one.
    double frame = m_frame;
    uint64_t quiet = 0;
    const double room = (m_stopFrame - kFrameEpsilon - frame) / frames - 1;
    if (room >= 1) {
        const uint64_t sure = room >= kMaxQuietSteps ? kMaxQuietSteps : static_cast<uint64_t>(room);
        const double sum = addSteps(frame, frames, sure);
        if (sum + kFrameEpsilon < m_stopFrame) frame = sum, quiet = sure;
    }
    for (double next; quiet < kMaxQuietSteps && (next = frame + frames) + kFrameEpsilon < m_stopFrame; ++quiet)
        frame = next;
    m_quietFrame = frame;
    return quiet;
}

uint64_t ArmatureAnimation::dueStep() {
    const uint64_t quiet = quietSteps(framesPerStep(clock().dt()));
    return quiet == kNever ? kNever : m_clock + 1 + quiet;
}

void ArmatureAnimation::reschedule() {
    if (!m_armature.steps()) return clock().unschedule(&m_armature);
    m_armature.m_due = dueStep();
    clock().schedule(&m_armature);
}

void ArmatureAnimation::stepDue(float dt) {
    m_clock = clock().stepsSeenBy(m_armature);
    advance(dt);
    reschedule();
    if (!m_queue.empty()) deliver();
}

void ArmatureAnimation::advance(float dt) {
    if (m_startPending) {
        m_startPending = false;
        m_queue.push_back({nullptr, MovementEventType::START, 0});
    }
    const double frames = framesPerStep(dt);
    if (frames > 0) m_frame += frames;
    // Most steps reach neither a frame event nor the end: only the pose moves on.
    if (m_frame + kFrameEpsilon < m_stopFrame) {
        m_armature.showPoseLater(m_movement, m_frame);
        return;
    }
    const int duration = m_movement->duration;
    for (;;) {
        queueFrameEventsUpTo(m_frame);
        if (m_frame + kFrameEpsilon < duration) break;
        if (!m_loop) {
            m_frame = duration;
            m_playing = false;
            m_complete = true;
            m_queue.push_back({nullptr, MovementEventType::COMPLETE, duration});
            break;
        }
        m_queue.push_back({nullptr, MovementEventType::LOOP_COMPLETE, duration});
        m_frame = std::max(0.0, m_frame - duration);
        m_nextEvent = 0;
    }
    m_stopFrame = stopFrame();
    m_armature.showPoseLater(m_movement, m_frame);
}

double ArmatureAnimation::stopFrame() const {
    const std::vector<FrameEventDef>& events = m_movement->events;
    const int duration = m_movement->duration;
    return m_nextEvent < events.size() ? std::min(duration, events[m_nextEvent].frame) : duration;
}

void ArmatureAnimation::queueFrameEventsUpTo(double frame) {
    const std::vector<FrameEventDef>& events = m_movement->events;
    // Where this pass stands; a long step may already have carried the playhead past its end.
    const int current = static_cast<int>(std::min(frame, static_cast<double>(m_movement->duration)) + kFrameEpsilon);
    for (; m_nextEvent < events.size() && events[m_nextEvent].frame <= frame + kFrameEpsilon; ++m_nextEvent)
        m_queue.push_back({&events[m_nextEvent], MovementEventType::START, current});
}

// ---- ArmatureAnimation: delivery ----

void ArmatureAnimation::deliver() {
    if (m_queue.empty()) return;
    // Most steps of most armatures: nothing listens, so the events reach nobody.
    if (!m_wait.reached && !m_frameCallback && !m_movementCallback) return m_queue.clear();
    RefPtr<Armature> keep(&m_armature);  // declared first, so released last: a call-back may drop the last reference
    std::vector<Pending> queue;
    queue.swap(m_queue);
    const unsigned generation = m_generation;
    for (const Pending& event : queue) {
        if (m_generation != generation) break;  // a call-back played or stopped: the rest belongs to a stale pass
        send(event);
    }
    queue.clear();
    m_queue.swap(queue);  // nothing queues during delivery; keep the buffer for the next step
}

void ArmatureAnimation::send(const Pending& event) {
    if (reaches(event)) {
        const unsigned generation = m_generation;
        reachWait();
        if (m_generation != generation) return;  // the wait's call-back played or stopped
    }
    // Copied: a call-back may replace itself while it runs.
    if (event.frameEvent) {
        if (FrameEventCallback callback = m_frameCallback)
            callback(m_armature.boneFor(*event.frameEvent), event.frameEvent->name, event.frameEvent->frame,
                     event.currentFrame);
    } else if (MovementEventCallback callback = m_movementCallback) {
        callback(&m_armature, event.type, m_movement->name);
    }
}

// ---- Armature ----

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

Armature::Armature() {
    static bool stepRegistered = false;
    if (!stepRegistered) {
        stepRegistered = true;
        Director::instance().addAnimationStep(&Armature::advanceRunning);
    }
}

Armature::~Armature() { clock().unschedule(this); }

bool Armature::init(const std::string& name) {
    KPX_ASSERT(getName().empty(), "Armature::init called twice");
    if (!getName().empty()) return true;  // keeps what the first init built
    setName(name);
    setAnchorPoint({0.5f, 0.5f});
    m_data = ArmatureDataManager::instance().shareArmatureData(name);
    if (!m_data) {
        ArmatureDataManager::instance().logMissingOnce(
            name, "Armature: no armature named \"" + name + "\" is loaded; it stays empty");
        return true;
    }
    setContentSize(m_data->size);
    m_bones.reserve(m_data->bones.size());
    for (const BoneDef& def : m_data->bones) {
        ArmatureBone* bone = ArmatureBone::create(def.name, std::shared_ptr<const std::string>(m_data, &def.picture));
        addChild(bone, def.zOrder);
        m_bones.emplace_back(bone);
    }
    showPose(nullptr, 0);
    return true;
}

ArmatureBone* Armature::getBone(const std::string& name) const {
    poseBones();
    for (const auto& bone : m_bones)
        if (bone->getName() == name) return bone.get();
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    if (m_entry) return;
    m_entry = clock().newEntry();
    m_animation.catchUp();
    m_animation.reschedule();
}

void Armature::onExit() {
    m_animation.catchUp();
    m_entry = 0;
    m_animation.reschedule();
    Node::onExit();
}

void Armature::pauseSchedulerAndActions() {
    m_animation.catchUp();
    Node::pauseSchedulerAndActions();
    m_animation.reschedule();
}

void Armature::resumeSchedulerAndActions() {
    m_animation.catchUp();
    Node::resumeSchedulerAndActions();
    m_animation.reschedule();
}

void Armature::advanceRunning(float dt) { clock().phase(dt); }

void Armature::setVerifyQuietSteps(bool on) { quietChecks = {on, 0, 0}; }
long Armature::getQuietStepsVerified() { return quietChecks.verified; }
long Armature::getQuietStepMismatches() { return quietChecks.mismatches; }

const std::vector<RefPtr<ArmatureBone>>& Armature::getBones() const {
    poseBones();
    return m_bones;
}

void Armature::poseBones() const {
    m_animation.catchUp();
    if (!m_pose.due) return;
    m_pose.due = false;
    showPose(m_pose.movement, m_pose.frame);
}

void Armature::showPose(const MovementDef* movement, double frame) const {
    if (!m_data) return;
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const BoneTrack* track = movement ? trackOf(*movement, i) : nullptr;
        showBonePose(*m_bones[i], m_data, m_data->bones[i], track ? sampleTrack(track->frames, frame) : TrackSample{},
                     centre);
    }
}

ArmatureBone* Armature::boneFor(const FrameEventDef& event) const {
    if (!event.bone.empty()) return getBone(event.bone);
    return m_bones.empty() ? nullptr : m_bones.front().get();
}

}  // namespace engine
