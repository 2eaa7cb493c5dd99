// Index: the running list, ArmatureBone, ArmatureAnimation (control, stepping, delivery), Armature.
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Playhead comparisons allow for the rounding of float frame steps (1/60 s is not exact).
constexpr double kFrameEpsilon = 1e-4;

// The armatures on the stage, in the order they entered. Walked by index: an armature leaving
// during a walk leaves a hole that is closed after it, one entering waits for the next walk.
class RunningArmatures {
public:
    void add(Armature* armature) { m_entries.push_back(armature); }
    void remove(Armature* armature) {
        auto it = std::find(m_entries.begin(), m_entries.end(), armature);
        if (it == m_entries.end()) return;
        if (m_walking) {
            *it = nullptr;
        } else {
            m_entries.erase(it);
        }
    }
    template <class F>
    void walk(F&& f) {
        m_walking = true;
        for (size_t i = 0, n = m_entries.size(); i < n; ++i)
            if (Armature* armature = m_entries[i]) f(armature);
        m_walking = false;
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), nullptr), m_entries.end());
    }

private:
    std::vector<Armature*> m_entries;
    bool m_walking = false;
};

RunningArmatures& running() {
    static auto* list = new RunningArmatures();  // never destroyed: late destructors still unregister
    return *list;
}

const BoneTrack* trackOf(const MovementDef& movement, size_t boneIndex) {
    for (const BoneTrack& track : movement.tracks)
        if (track.boneIndex == boneIndex) return &track;
    return nullptr;
}

void showBonePose(ArmatureBone& bone, const BoneDef& base, const TrackSample& key, Vec2 centre) {
    bone.setPosition(centre + base.offset + key.offset);
    bone.setScaleX(base.scaleX * key.scaleX);
    bone.setScaleY(base.scaleY * key.scaleY);
    bone.setRotation(base.rotation + key.rotation);
    bone.setOpacity(static_cast<unsigned char>((base.opacity * key.opacity + 127) / 255));
    const std::string& picture = key.picture && !key.picture->empty() ? *key.picture : base.picture;
    if (bone.getPicture() != picture) bone.setPicture(picture);
}

}  // namespace

// ---- ArmatureBone ----

ArmatureBone* ArmatureBone::create(const std::string& name, const std::string& picture) {
    return createAutoreleased<ArmatureBone>(name, picture);
}

bool ArmatureBone::init(const std::string& name, const std::string& picture) {
    setName(name);
    m_picture = picture;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);  // an armature fading out fades its bones
    return true;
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
}

void ArmatureAnimation::refuse(const std::string& what) {
    const std::string& name = m_armature.getName();
    ArmatureDataManager::instance().logMissingOnce(name + "/" + what,
                                                   "Armature \"" + name + "\": no " + what + " to play");
    halt();
    m_movement = nullptr;
}

void ArmatureAnimation::halt() {
    ++m_generation;
    m_wait.reached = nullptr;
    m_playing = m_paused = m_complete = m_startPending = false;
}

void ArmatureAnimation::stop() { halt(); }

void ArmatureAnimation::pause() { m_paused = m_playing; }

void ArmatureAnimation::resume() { m_paused = false; }

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const { return static_cast<int>(m_frame + kFrameEpsilon); }

bool ArmatureAnimation::hasMovement(const std::string& movement) const {
    const ArmatureDef* data = m_armature.getArmatureData();
    return data && data->findMovement(movement);
}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureDef* data = m_armature.getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

// ---- ArmatureAnimation: stepping ----

void ArmatureAnimation::advance(float dt) {
    if (m_startPending) {
        m_startPending = false;
        m_queue.push_back({nullptr, MovementEventType::START, 0});
    }
    double frames = static_cast<double>(dt) * m_framesPerSecond * m_speedScale;
    if (std::isfinite(frames) && frames > 0) m_frame += frames;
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

Armature::~Armature() { running().remove(this); }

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
    for (const BoneDef& def : m_data->bones) {
        ArmatureBone* bone = ArmatureBone::create(def.name, def.picture);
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
    if (!m_registered) running().add(this);
    m_registered = true;
}

void Armature::onExit() {
    running().remove(this);
    m_registered = false;
    Node::onExit();
}

void Armature::advanceRunning(float dt) {
    running().walk([dt](Armature* armature) {
        // Most armatures on the stage are still: update (inline) passes them over.
        if (!armature->schedulesArePaused()) armature->m_animation.update(dt);
    });
}

const std::vector<RefPtr<ArmatureBone>>& Armature::getBones() const {
    poseBones();
    return m_bones;
}

void Armature::poseBones() const {
    if (!m_pose.due) return;
    m_pose.due = false;
    showPose(m_pose.movement, m_pose.frame);
}

void Armature::showPose(const MovementDef* movement, double frame) const {
    if (!m_data) return;
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const BoneTrack* track = movement ? trackOf(*movement, i) : nullptr;
        showBonePose(*m_bones[i], m_data->bones[i], track ? sampleTrack(track->frames, frame) : TrackSample{}, centre);
    }
}

ArmatureBone* Armature::boneFor(const FrameEventDef& event) const {
    if (!event.bone.empty()) return getBone(event.bone);
    return m_bones.empty() ? nullptr : m_bones.front().get();
}

}  // namespace engine
