#pragma once
// The Director: the running scene, the view (frame size and design resolution) and one frame.
//
// One frame (mainLoop), in this order:
//   1. clock: the engine clock advances by dt (virtual time under the headless host);
//   2. input: queued touches, then queued keys, are dispatched;
//   3. scheduler: per-frame updates by priority, then interval and one-shot timers;
//   4. actions: every running action steps once;
//   5. animations: armatures and UI animations advance (steps registered by those modules);
//   6. scene switch: a scene given to replaceScene during the frame takes over;
//   7. draw: the draw hook, if a host installed one, sees the running scene;
//   8. end of frame: end-of-frame hooks run (settings flush), then the autorelease pool drains.
// While the animation is stopped (the app is in the background) mainLoop does nothing.
//
// The Director lives for the process (never destroyed, so late destructors can still reach it).
// Render thread only.

#include <functional>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Keypad.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

class Scene;

enum class ResolutionPolicy {
    ExactFit,     // stretch to the frame
    NoBorder,     // fill the frame, cropping one axis
    ShowAll,      // fit inside the frame, with borders
    FixedHeight,  // full design height shown; the visible width follows the frame
    FixedWidth,   // full design width shown; the visible height follows the frame
};

class Director {
public:
    // Inline: nodes reach the scheduler and the action manager through it many times a frame.
    static Director& instance() { return s_instance ? *s_instance : create(); }
    static bool exists() { return s_instance != nullptr; }

    // ---- view ----
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    bool hasView() const { return m_hasView; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size as adjusted by the policy (fixed width/height change the other axis).
    Size getWinSize() const { return m_winSize; }
    Size getVisibleSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Frame pixels per design point on each axis.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // A frame pixel (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 convertFromFrame(Vec2 pixel) const;

    // ---- scenes ----
    // The first scene starts at once; later replacements take over at the scene-switch phase.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_running; }
    Scene* getNextScene() const { return m_next; }

    // ---- frame ----
    void mainLoop(float dt);
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimationRunning() const { return m_animating; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    unsigned getTotalFrames() const { return m_frames; }
    float getDeltaTime() const { return m_deltaTime; }

    // Returns an id for removeAnimationStep.
    int addAnimationStep(std::function<void(float dt)> step);
    void removeAnimationStep(int id);
    void setDrawHook(std::function<void(Scene* scene)> hook) { m_drawHook = std::move(hook); }
    void addEndOfFrameHook(std::function<void()> hook) { m_endOfFrameHooks.push_back(std::move(hook)); }
    // The drawing context was lost and recreated (the app came back from the background): every
    // graphics-reload hook (a drawing backend reloading its textures and programs) runs once.
    void addGraphicsReloadHook(std::function<void()> hook) { m_graphicsReloadHooks.push_back(std::move(hook)); }
    void reloadGraphics();
    unsigned getGraphicsReloadCount() const { return m_graphicsReloads; }

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    TouchDispatcher& getTouchDispatcher() { return m_touchDispatcher; }
    KeypadDispatcher& getKeypadDispatcher() { return m_keypad; }

    // Ends the running scene (exit and clean-up), drops every schedule, action, touch and key
    // handler, the draw, end-of-frame and graphics-reload hooks (hosts install those), drains the pool and forgets
    // the view: the state of a fresh process. Animation steps stay: engine modules register them
    // once per process. Hosts call it on shutdown; tests call it between cases.
    void reset();

private:
    Director() = default;
    static Director& create();
    static Director* s_instance;  // never destroyed: late destructors may still unregister
    void switchScene();
    void enter(Scene* scene);
    void leave(Scene* scene);

    Size m_frameSize;
    bool m_hasView = false;
    Size m_designSize{720, 1280};
    Size m_winSize{720, 1280};
    Size m_visibleSize{720, 1280};
    Vec2 m_visibleOrigin;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1, m_scaleY = 1;

    Scene* m_running = nullptr;    // retained
    Scene* m_next = nullptr;       // retained
    Scene* m_deferred = nullptr;   // retained: replacement asked for during a transition

    double m_animationInterval = 1.0 / 60;
    bool m_animating = true;
    bool m_displayStats = false;
    unsigned m_frames = 0;
    float m_deltaTime = 0;

    std::vector<std::pair<int, std::function<void(float)>>> m_animationSteps;
    int m_nextStepId = 1;
    std::function<void(Scene*)> m_drawHook;
    std::vector<std::function<void()>> m_endOfFrameHooks;
    std::vector<std::function<void()>> m_graphicsReloadHooks;
    unsigned m_graphicsReloads = 0;

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeypadDispatcher m_keypad;
};

}  // namespace engine
