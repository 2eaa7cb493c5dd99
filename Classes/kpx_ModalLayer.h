#pragma once
// What every modal screen of the game has in common: a black backdrop over the window, one UI
// layout in a touch group at kLayoutPriority, a claim on every touch that reaches the layer (so
// nothing below it reacts), and the press feedback of the layout's buttons.
//
// Press feedback: began scales the button to 0.8 of its resting scale (its scale when it was
// wired) in 0.1 s, cancelled scales it back; ended marks the screen busy, scales the button back
// in 0.1 s and then hands it to normalCallback(). While busy every touch event of a button is
// ignored; each screen decides when it is no longer busy (most with releaseBusyLater()).
// Touch order: the layer registers on entering the stage, before its touch group, so the group's
// widgets are asked first and the layer then swallows whatever they leave.
//
// Ownership: the backdrop, the touch group and the widget tree are children; widget pointers
// kept by screens are valid while the layer lives. Call-backs of UI animations and timers hold the
// layer weakly or run on it, so none of them outlives it. dismiss() may destroy the layer: the
// caller keeps a reference when it still needs itself afterwards.
//
// Index: set-up; press feedback; leaving; lookups.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class kpx_GameLayer;
class kpx_Scene;

class kpx_ModalLayer : public engine::Layer {
public:
    static constexpr int kLayoutPriority = -1280;
    static constexpr unsigned char kBackdropOpacity = 200;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kBusySeconds = 0.5f;

    // Layer set-up with touches on: a swallowing delegate at kLayoutPriority.
    bool init() override;
    bool ccTouchBegan(engine::Touch* touch) override;

    // ---- press feedback: the listener of every wired button ----
    void mainBtCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    bool isBusy() const { return m_busy; }

    // The layout's tree, null when it could not be loaded.
    engine::ui::Widget* getLayout() const { return m_layout; }
    engine::ui::TouchGroup* getTouchGroup() const { return m_touchGroup; }

protected:
    kpx_ModalLayer() = default;

    // ---- set-up ----
    // Adds the backdrop and the layout `file`, centred in the visible area, in its touch group.
    // False when the layout cannot be loaded: the backdrop stays alone.
    bool buildFrame(const char* file);
    // The layout's widget with that name; null (logged) when there is none or no layout.
    engine::ui::Widget* widget(const char* name) const;
    // Gives the named button its tag and the press feedback; returns it (null when missing).
    engine::ui::Widget* wireButton(const char* name, int tag);
    // The stored score of the last attempt at `level` in the layout's atlas label "score".
    void showStoredScore(int level) const;
    // Plays one of the layout's UI animations; `done` runs when it ends, if this layer is alive.
    void playLayout(const char* animation, std::function<void()> done = {});

    // ---- press feedback ----
    void scaleAction(engine::ui::Widget* button, engine::ui::TouchEventType type);
    // A press has ended on `button` (its tag says which); the screen acts on it.
    virtual void normalCallback(engine::ui::Widget* button) = 0;
    // The widget that shows a press on `button` by its scale: the button itself, unless a screen
    // gives another (at scale 1 when it rests).
    virtual engine::ui::Widget* pressLook(engine::ui::Widget* button) { return button; }
    void setBusy(bool busy) { m_busy = busy; }
    void releaseBusyLater();

    // ---- leaving ----
    // Removes this layer's children and the layer itself, with clean-up.
    void dismiss();
    // Leaves the game scene `scene` for a new scene holding the loading layer, which goes on to
    // a new attempt (with the gift box first) or to the level map by the routing flags set here:
    // the board's clipping node hidden, the pooled animations deleted, this screen dismissed, the
    // native ad hidden, the flags set, the scene replaced and the menu music started.
    void leaveGameScene(kpx_Scene* scene, bool showGiftLayer);
    // Opens the lose screen on the running game scene (nothing when none runs).
    static void openLoseScreen();
    // Asks the Java side for a native ad under the named button panel when it has one.
    void showNativeAdUnder(const char* panel, const char* buttonPanel, const char* button) const;

    // ---- lookups in the running scene ----
    static kpx_Scene* runningGameScene();
    static kpx_GameLayer* runningHUD();

private:
    engine::ui::TouchGroup* m_touchGroup = nullptr;  // child
    engine::ui::Widget* m_layout = nullptr;          // held by m_touchGroup
    std::string m_layoutFile;
    std::map<int, float> m_restScales;  // resting scale of each wired button, by tag
    bool m_busy = false;
};

// The vertical place of a native ad, as a fraction of the visible height, under a button panel of
// the layout: the panel's y moved from the 1280-point design into the visible area, plus the
// button panel's y in the panel's scale, less half the button's height in the button panel's scale.
float nativeAdFraction(const engine::Node* panel, const engine::Node* buttonPanel, const engine::Node* button,
                       float visibleHeight);
