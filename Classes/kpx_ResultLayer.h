#pragma once
// What the win and the lose screen share: a modal layer over the game scene showing the stored
// score of the attempt just ended, with two buttons that both leave the game scene through the
// loading layer: the first plays on (the next level or the same one again, with the gift box
// first), "menu" goes back to the level map.
//
// Lifecycle: init() pauses the background music when it is on and plays the screen's sound;
// entering the stage reports the result to analytics and builds the screen; the end of the enter
// transition plays "Add" and then addCallBack(); a press records the choice, plays "Remove" and
// runs the choice at its end (removecallBack2). Leaving the stage resumes the music when it was on
// at creation.
// Ownership: the game scene is not owned (set by setkpx_Scene before the layer is added).

#include "kpx_ModalLayer.h"
#include "kpx_Property.h"

class kpx_ResultLayer : public kpx_ModalLayer {
public:
    enum Choice { NONE, PLAY_ON, MENU };

    // The screen's fixed parts: layout, buttons, sound and the analytics report.
    struct Def {
        const char* layoutFile;
        const char* sound;
        void (*report)(const char* levelText);
        const char* playOnButton;
        int playOnTag;
        const char* menuButton;
        int menuTag;
        // Where the native ad goes: under this button panel of this panel.
        const char* panel;
        const char* buttonPanel;
    };

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Runs the recorded choice, at the end of "Remove".
    void removecallBack2();
    Choice getChoice() const { return m_choice; }

protected:
    explicit kpx_ResultLayer(const Def& def) : m_def(def) {}
    void normalCallback(engine::ui::Widget* button) override;
    // "Add" has ended.
    virtual void addCallBack() = 0;
    // The first button's choice: leave(true) after whatever the screen adds.
    virtual void playOn() = 0;
    void onMenu() { leave(false); }
    // Leaves the game scene with a click: for a new attempt (with the gift box first) or for the map.
    void leave(bool newAttempt);

    const Def& m_def;
    Choice m_choice = NONE;
    bool m_musicWasOn = false;

    KPX_PROPERTY(kpx_Scene*, kpx_Scene)
};
