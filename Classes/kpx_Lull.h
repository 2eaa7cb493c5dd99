#pragma once
// The pause screen: a modal layer over the paused game scene (tag 4003, z-order 400) with
// resume, restart and menu buttons and two sliders that work as on/off switches for the music
// and the sound effects ("MUSIC_ON", "SOUND_ON": 92 shows on, 10 off; a slider snaps to one of
// the two whenever it moves, and the switch follows the half it was moved to).
//
// Lifecycle: init() asks for the pause page's interstitial ad; entering the stage builds the
// screen; the end of the enter transition plays "Add"; a press plays "Remove" and acts at its
// end. Resume dismisses the screen and resumes the scene; restart and menu replace the scene
// through the loading layer. The back key does nothing while the screen shows (the game scene
// ignores it).
// Ownership: the game scene is not owned (set by the scene before the layer is added).

#include "engine/ui/Slider.h"
#include "kpx_ModalLayer.h"
#include "kpx_Property.h"

class kpx_Lull : public kpx_ModalLayer {
public:
    static constexpr int kMenuTag = 50018;
    static constexpr int kResumeTag = 50019;
    static constexpr int kRestartTag = 50020;
    static constexpr int kMusicSliderTag = 50017;
    static constexpr int kSoundSliderTag = 50016;
    static constexpr int kOnPercent = 92;
    static constexpr int kOffPercent = 10;
    static constexpr char kLayoutFile[] = "Paused_UI.ExportJson";
    static constexpr char kAdPage[] = "PAGE_PAUES";

    enum Choice { NONE = 0, MENU = 1, RESTART = 2, RESUME = 3 };

    static kpx_Lull* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void sliderPercentChangeCallback(engine::ui::Slider* sender, engine::ui::SliderEventType type);
    void onResume();
    void onRetry();
    void onMenu();
    // Plays the click and "Remove", with removecallBack2 at its end.
    void removecallBack();
    // Runs the recorded choice.
    void removecallBack2();
    Choice getChoice() const { return m_choice; }

protected:
    kpx_Lull() = default;
    void normalCallback(engine::ui::Widget* button) override;
    void wireSlider(const char* name, int tag, bool on);

    Choice m_choice = NONE;

    KPX_PROPERTY(kpx_Scene*, kpx_Scene)
};
