/*
 * Ties together scene ownership, view scaling and the frame loop. A scene given to replaceScene()
 * waits in m_next, or in m_deferred while a transition is unfinished, until switchScene() moves it
 * into m_running late in a frame. A filled slot owns one reference to its scene. mainLoop() drives
 * the subsystems in a fixed order, and reset() empties them again.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"

namespace engine {
namespace {

bool isTransition(Scene* scene) { return dynamic_cast<TransitionScene*>(scene) != nullptr; }

// Retains the new scene before releasing the old one, so assigning a slot the scene it already
// holds cannot destroy it. A null scene just empties the slot.
void assign(Scene*& slot, Scene* scene) {
    if (scene) scene->retain();
    if (slot) slot->release();
    slot = scene;
}

}  // namespace

Director* Director::s_instance = nullptr;

Director& Director::create() {
    s_instance = new Director();
    return *s_instance;
}

// ---- view ----

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    m_hasView = true;
    setDesignResolutionSize(m_designSize.width, m_designSize.height, m_policy);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = {width, height};
    m_policy = policy;
    m_winSize = m_designSize;
    m_visibleSize = m_designSize;
    m_visibleOrigin = {};
    // Without a usable frame and design size the scale stays 1, which also keeps the divisions
    // below, and those in convertFromFrame(), away from zero.
    if (!m_hasView || width <= 0 || height <= 0 || m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        m_scaleX = m_scaleY = 1;
        return;
    }
    float sx = m_frameSize.width / width;
    float sy = m_frameSize.height / height;
    switch (policy) {
    case ResolutionPolicy::ExactFit:
        m_scaleX = sx, m_scaleY = sy;
        break;
    case ResolutionPolicy::NoBorder:
        m_scaleX = m_scaleY = std::max(sx, sy);
        // The larger scale overflows one axis, and the visible area is what remains in design
        // points. A 1440 x 1280 frame with a 720 x 1280 design gives scales 2 and 1, so 2 is used:
        // the visible size is 720 x 640 and its origin (0, 320).
        m_visibleSize = {m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
        m_visibleOrigin = {(width - m_visibleSize.width) / 2, (height - m_visibleSize.height) / 2};
        break;
    case ResolutionPolicy::ShowAll:
        m_scaleX = m_scaleY = std::min(sx, sy);
        break;
    case ResolutionPolicy::FixedHeight:
        m_scaleX = m_scaleY = sy;
        // The design width is replaced, not cropped: a 1440 x 1280 frame with a design height of
        // 1280 has scale 1 and a window width of 1440.
        m_winSize.width = m_frameSize.width / sy;
        m_visibleSize = m_winSize;
        break;
    case ResolutionPolicy::FixedWidth:
        m_scaleX = m_scaleY = sx;
        m_winSize.height = m_frameSize.height / sx;
        m_visibleSize = m_winSize;
        break;
    }
}

Vec2 Director::convertFromFrame(Vec2 pixel) const {
    // The design area is centred in the frame (borders of ShowAll, crops of NoBorder).
    float offsetX = (m_frameSize.width - m_winSize.width * m_scaleX) / 2;
    float offsetY = (m_frameSize.height - m_winSize.height * m_scaleY) / 2;
    float y = m_frameSize.height - pixel.y;
    // With ShowAll, a 1440 x 1280 frame and a 720 x 1280 design, the scale is 1 and the side
    // borders are 360 wide, so pixel (360, 1280) maps to (0, 0). Pixels inside a border give
    // coordinates outside the design area.
    return {(pixel.x - offsetX) / m_scaleX, (y - offsetY) / m_scaleY};
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    KPX_ASSERT(scene != nullptr, "runWithScene of a null scene");
    KPX_ASSERT(m_running == nullptr, "runWithScene while a scene is running; use replaceScene");
    // KPX_ASSERT only logs, so the same conditions have to be refused here as well.
    if (!scene || m_running) return;
    assign(m_next, scene);
    switchScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == m_running) return;
    // An unfinished transition may be replaced only by its own incoming scene. Another scene is
    // parked, and a later request of that kind takes the parked one's place.
    if (auto* t = dynamic_cast<TransitionScene*>(m_running); t && !t->isFinished() && scene != t->getInScene()) {
        assign(m_deferred, scene);  // taken over once the running transition ends
        return;
    }
    assign(m_next, scene);
}

void Director::enter(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::leave(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void Director::switchScene() {
    Scene* next = m_next;
    m_next = nullptr;  // the reference moves to m_running
    Scene* old = m_running;
    // Read before the release below, which may destroy the old scene.
    bool oldWasTransition = isTransition(old);
    if (old) {
        // A transition takes care of the scene it replaces.
        if (!isTransition(next)) leave(old);
        old->release();
    }
    m_running = next;
    // The scene that follows a transition gets no enter hooks here, so the transition must already
    // have sent them.
    if (!oldWasTransition) enter(next);
    // The parked scene moves to m_next with its reference and takes over at a later switch, not in
    // this call.
    if (m_deferred && !isTransition(m_running)) {
        m_next = m_deferred;
        m_deferred = nullptr;
    }
}

// ---- frame ----

int Director::addAnimationStep(std::function<void(float dt)> step) {
    m_animationSteps.emplace_back(m_nextStepId, std::move(step));
    return m_nextStepId++;
}

void Director::removeAnimationStep(int id) {
    m_animationSteps.erase(std::remove_if(m_animationSteps.begin(), m_animationSteps.end(),
                                          [id](const auto& s) { return s.first == id; }),
                           m_animationSteps.end());
}

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    Clock::advance(dt);
    m_deltaTime = dt;
    ++m_frames;
    m_touchDispatcher.dispatchQueued();
    m_keypad.dispatchQueued();
    m_scheduler.tick(dt);
    m_actionManager.update(dt);
    for (size_t i = 0; i < m_animationSteps.size(); ++i) m_animationSteps[i].second(dt);
    // Switching after the input, timer, action and animation steps keeps the old scene in place
    // until they have finished with its nodes.
    if (m_next) switchScene();
    if (m_drawHook && m_running) m_drawHook(m_running);
    for (size_t i = 0; i < m_endOfFrameHooks.size(); ++i) m_endOfFrameHooks[i]();
    // Drained last, so objects autoreleased during the frame last through the draw and the
    // end-of-frame hooks.
    AutoreleasePool::instance().drain();
}

void Director::reloadGraphics() {
    ++m_graphicsReloads;
    for (size_t i = 0; i < m_graphicsReloadHooks.size(); ++i) m_graphicsReloadHooks[i]();
}

void Director::reset() {
    assign(m_next, nullptr);
    assign(m_deferred, nullptr);
    if (m_running) {
        leave(m_running);
        assign(m_running, nullptr);
    }
    // The running scene has left by now, so its exit and clean-up hooks still found the scheduler,
    // actions and dispatchers populated.
    m_scheduler.unscheduleAll();
    m_actionManager.removeAll();
    m_touchDispatcher.removeAllDelegates();
    m_touchDispatcher.clearTouches();
    m_keypad.clearQueue();
    m_touchDispatcher.setDispatchEvents(true);
    m_keypad.removeAllDelegates();
    m_drawHook = nullptr;
    m_endOfFrameHooks.clear();
    m_graphicsReloadHooks.clear();
    m_graphicsReloads = 0;
    AutoreleasePool::instance().drain();
    m_hasView = false;
    m_frameSize = {};
    m_designSize = m_winSize = m_visibleSize = {720, 1280};
    m_visibleOrigin = {};
    m_policy = ResolutionPolicy::ShowAll;
    m_scaleX = m_scaleY = 1;
    m_frames = 0;
    m_deltaTime = 0;
    m_animating = true;
    m_displayStats = false;
    m_animationInterval = 1.0 / 60;
}

}  // namespace engine
