#pragma once
// Scene transitions. A transition is a scene that the Director runs between the outgoing scene
// (the one running when the transition was created) and the incoming one; neither is its child.
//
// Order of hooks: when the transition starts, the outgoing scene gets onExitTransitionDidStart and
// the incoming scene onEnter; when it ends, the outgoing scene gets onExit and cleanup, the incoming
// scene onEnterTransitionDidFinish, and the incoming scene becomes the running scene (it is not
// entered a second time). Touches are not dispatched while a transition runs.

#include "engine/core/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    Scene* getInScene() const { return m_in; }
    Scene* getOutScene() const { return m_out; }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;

protected:
    bool initWithDuration(float duration, Scene* in);
    // Hands over to the incoming scene at the next scene switch.
    void finish();

    float m_duration = 0;
    Scene* m_in = nullptr;   // retained
    Scene* m_out = nullptr;  // retained
    bool m_finished = false;
};

// Fades the outgoing scene to a colour in the first half, then the incoming scene in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = colors::black);
    void onEnter() override;
    // The colour layer drawn above the scene being shown.
    LayerColor* getFadeLayer() const { return m_fade; }

private:
    Color3B m_color = colors::black;
    LayerColor* m_fade = nullptr;  // child
};

}  // namespace engine
