/*
 * Turns a button press on the pause screen into a recorded choice and carries it out once the
 * closing animation has ended. The base's press feedback hands the button to normalCallback, which
 * stores m_choice; removecallBack plays the animation, and removecallBack2 reads m_choice at its
 * end. The sliders skip this path and write their switches to the user data at once.
 */
#include "kpx_Lull.h"

#include "OpJni.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

using engine::ui::Slider;
using engine::ui::Widget;

kpx_Lull* kpx_Lull::create() {
    auto* layer = new kpx_Lull();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_Lull::init() {
    if (!kpx_ModalLayer::init()) return false;
    m_choice = NONE;
    setBusy(false);
    OpJni::callShowInterstitial(kAdPage);
    return true;
}

void kpx_Lull::onEnter() {
    kpx_ModalLayer::onEnter();
    OpJni::onEvent(OpJniEvent::INTO_PAUSE_LEVEL, OpJniEvent::INTO_PAUSE_LEVEL, 1);
    if (!buildFrame(kLayoutFile)) return;

    wireButton("btn_menu", kMenuTag);
    wireButton("btn_restart", kRestartTag);
    wireButton("btn_resume", kResumeTag);
    kpx_UserData* user = kpx_UserData::sharedUserData();
    wireSlider("music_slider", kMusicSliderTag, user->GetIsMusicOn());
    wireSlider("voice_slider", kSoundSliderTag, user->GetIsSoundOn());
    showNativeAdUnder("paused_panel", "Panel_btn_menu", "btn_menu");
    OpJni::callShowInterstitialByAfter(kAdPage);
}

void kpx_Lull::wireSlider(const char* name, int tag, bool on) {
    auto* slider = dynamic_cast<Slider*>(widget(name));
    if (!slider) return;
    slider->setTag(tag);
    // Placed before the listener is attached, so showing the stored state does not run the
    // callback.
    slider->setPercent(on ? kOnPercent : kOffPercent);
    slider->addEventListener([this](Slider* sender, engine::ui::SliderEventType type) {
        sliderPercentChangeCallback(sender, type);
    });
}

void kpx_Lull::onEnterTransitionDidFinish() {
    kpx_ModalLayer::onEnterTransitionDidFinish();
    playLayout("Add");
}

void kpx_Lull::sliderPercentChangeCallback(Slider* sender, engine::ui::SliderEventType) {
    // Exactly 50 counts as off: a slider moved to 51 snaps to 92, one moved to 50 snaps to 10.
    const bool on = sender->getPercent() > 50;
    sender->setPercent(on ? kOnPercent : kOffPercent);
    kpx_UserData* user = kpx_UserData::sharedUserData();
    if (sender->getTag() == kSoundSliderTag) {
        if (on != user->GetIsSoundOn()) user->SetIsSoundOn(on);
    } else if (sender->getTag() == kMusicSliderTag) {
        // Moves that stay within one half end here, so a drag switches the music only when it
        // changes sides.
        if (on == user->GetIsMusicOn()) return;
        user->SetIsMusicOn(on);
        kpx_SoundController::shareSoundController()->setBackgroundSound(on);
    }
}

void kpx_Lull::normalCallback(Widget* button) {
    switch (button->getTag()) {
        case kMenuTag: m_choice = MENU; break;
        case kRestartTag: m_choice = RESTART; break;
        case kResumeTag: m_choice = RESUME; break;
        default: m_choice = NONE; break;
    }
    removecallBack();
    setBusy(false);
}

void kpx_Lull::removecallBack() {
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    playLayout("Remove", [this] { removecallBack2(); });
}

void kpx_Lull::removecallBack2() {
    switch (m_choice) {
        case MENU: onMenu(); break;
        case RESTART: onRetry(); break;
        case RESUME: onResume(); break;
        case NONE: break;
    }
}

void kpx_Lull::onResume() {
    OpJni::hiddenNativeAd();
    // Read before dismiss(), which may destroy this layer and its members with it.
    kpx_Scene* scene = getkpx_Scene();
    dismiss();
    if (scene) scene->resumeGame();
}

void kpx_Lull::onRetry() {
    kpx_UserData::sharedUserData()->OverGameState(1);
    leaveGameScene(getkpx_Scene(), true);
}

// The false flag leads to the level map; onRetry passes true for a new attempt with the gift box
// first.
void kpx_Lull::onMenu() { leaveGameScene(getkpx_Scene(), false); }
