#pragma once
// The loading layer: every move between the level map and the game scene passes through a new
// scene holding it. It shows a spinner for kTicks ticks of kTickSeconds (1.5 s), eats every touch
// and key meanwhile, and then replaces the running scene by the game scene or the level map, as
// goesToGame decides from CurrentLevel and the two routing flags of kpx_ConfigData.
//
// Ownership: a child of its scene; `MenuButton` is retained by the layer (and shown under its
// background). Its tick is scheduled on the layer, so it ends with it.
// Render thread only.

#include "engine/core/Scene.h"
#include "engine/nodes/Menu.h"

#include "kpx_Property.h"

class kpx_loadingLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr int kTicks = 15;
    static constexpr float kTickSeconds = 0.1f;

    // Null when init fails.
    static kpx_loadingLayer* create();
    // A new scene holding a new loading layer becomes the running scene, without a transition.
    static void runInNewScene();
    // Where the layer goes when it ends: the game scene (true) or the level map (false). The game
    // when `showGameOrLevel` is set, and for levels up to 5 also when `showGiftLayer` is set.
    static bool goesToGame(int level, bool showGameOrLevel, bool showGiftLayer);

    bool init() override;
    ~kpx_loadingLayer() override;

    // Starts the menu music, shows the native advertisement, builds the picture and starts the
    // ticks.
    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // The keys do nothing while loading.
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    virtual engine::Menu* getMenuButton() const { return m_MenuButton; }
    virtual void setMenuButton(engine::Menu* menu);
    KPX_PROPERTY(int, LoadNum)  // ticks since the layer entered the stage

public:
    // One tick; the kTicks-th leaves for the destination.
    void callVideo(float dt);

protected:
    kpx_loadingLayer() = default;
    // The destination as a new scene (the analytics level start is sent for a game).
    static engine::Scene* destinationScene();

    engine::Menu* m_MenuButton = nullptr;  // retained
};
