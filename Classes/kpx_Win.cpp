/*
 * Shows the result of a won level and deals its stars one at a time. onEnter looks up the star
 * widgets, addCallBack schedules callchaping for each star earned, and callchaping puts an effect
 * over the widget. A flag, the scheduled keys and a count of running effects together let
 * isShowingStars tell whether the sequence has finished.
 */
#include "kpx_Win.h"

#include <string>

#include "OpJni.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/services/MobClickCpp.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

using engine::ui::Widget;

namespace {

constexpr int kMenuMusic = 101;
constexpr float kStarDelays[3] = {0.01f, 0.51f, 1.01f};
constexpr float kStarRotations[3] = {-15, 0, 15};
constexpr float kInterstitialDelay = 0.5f;

const kpx_ResultLayer::Def kWin = {
    "Win_UI.ExportJson", "win", umeng::MobClickCpp::finishLevel,
    "btn_next", kpx_Win::kNextTag, "btn_menu", kpx_Win::kMenuTag,
    "win_panel", "Panel_btn_next",
};

std::string starName(int star, const char* suffix = "") { return "win_" + std::to_string(star) + "star" + suffix; }

}  // namespace

kpx_Win::kpx_Win() : kpx_ResultLayer(kWin) {}

kpx_Win* kpx_Win::create() {
    auto* layer = new kpx_Win();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_Win::onEnter() {
    kpx_ResultLayer::onEnter();
    // callchaping creates its armature by name, so the data has to be registered before the first
    // star is due.
    engine::ArmatureDataManager::instance().addArmatureFileInfo(kStarArmatureFile);
    // Without a layout the pointers stay null, which addCallBack and callchaping check before use.
    if (!getLayout()) return;
    for (int i = 0; i < 3; ++i) {
        m_stars[i] = widget(starName(i + 1).c_str());
        m_starAnchors[i] = widget(starName(i + 1, "_2").c_str());
    }
}

void kpx_Win::addCallBack() {
    kpx_UserData* user = kpx_UserData::sharedUserData();
    const int stars = user->GetLevelStarNum(user->CurrentLevel);
    m_starsDealt = true;
    for (int i = 0; i < 3; ++i) {
        const int star = i + 1;
        // With two stars stored, stars 1 and 2 are due after 0.01 s and 0.51 s, and the third
        // widget is hidden.
        if (star <= stars) {
            scheduleOnce("win.star" + std::to_string(star), [this, star](float) { callchaping(star); }, kStarDelays[i]);
        } else if (m_stars[i]) {
            m_stars[i]->setVisible(false);
        }
    }
    playLayout("star", [this] {
        playLayout("on");
        scheduleOnce("win.interstitial", [](float) { OpJni::mustbeShowInterstitial(); }, kInterstitialDelay);
    });
}

void kpx_Win::callchaping(int star) {
    kpx_SoundController::shareSoundController()->effectSound("ui_winstar" + std::to_string(star));
    const Widget* starWidget = m_stars[star - 1];
    const Widget* anchor = m_starAnchors[star - 1];
    // Leaving before the count goes up keeps isShowingStars from waiting for an effect that was
    // never made.
    if (!starWidget || !anchor) return;
    engine::Armature* effect = engine::Armature::create("kpx_win_star");
    // The star's position is read in the anchor widget's space, taken to world space and then into
    // this layer's, because the effect is a child of the layer.
    effect->setPosition(convertToNodeSpace(anchor->convertToWorldSpace(starWidget->getPosition())));
    effect->setRotation(kStarRotations[star - 1]);
    addChild(effect, kStarEffectZOrder);
    ++m_starLights;
    effect->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE) return;
            --m_starLights;  // the effect is this layer's child: the layer outlives it
            armature->removeFromParentAndCleanup(true);
        });
    effect->getAnimation()->play("kpx_win_star_Light");
}

bool kpx_Win::isShowingStars() const {
    if (!getLayout()) return false;  // no opening to wait for
    if (!m_starsDealt) return true;
    // The keys must match those in addCallBack; a star that was not earned has none.
    for (int star = 1; star <= 3; ++star)
        if (isScheduled("win.star" + std::to_string(star))) return true;
    return m_starLights > 0;
}

void kpx_Win::onNext() {
    kpx_UserData* user = kpx_UserData::sharedUserData();
    if (user->CurrentLevel < user->getMaxLevel()) ++user->CurrentLevel;
    leave(true);
}

void kpx_Win::onExit() {
    kpx_ResultLayer::onExit();
    kpx_SoundController::shareSoundController()->backgroundSound(kMenuMusic, true);
}
