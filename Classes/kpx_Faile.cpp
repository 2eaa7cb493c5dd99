/*
 * Supplies the shared result screen with the lose layout, sound and button tags, and requests an
 * interstitial half a second after addCallBack runs.
 */
#include "kpx_Faile.h"

#include "OpJni.h"
#include "engine/services/MobClickCpp.h"

namespace {

constexpr float kInterstitialDelay = 0.5f;

const kpx_ResultLayer::Def kLose = {
    "Lose_UI.ExportJson", "lose", umeng::MobClickCpp::failLevel,
    "btn_restart", kpx_Faile::kRetryTag, "btn_menu", kpx_Faile::kMenuTag,
    "lose_panel", "Panel_btn_restart",
};

}  // namespace

kpx_Faile::kpx_Faile() : kpx_ResultLayer(kLose) {}

kpx_Faile* kpx_Faile::create() {
    auto* layer = new kpx_Faile();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_Faile::addCallBack() {
    // The callback captures nothing, so it never reaches back into this layer.
    scheduleOnce("lose.interstitial", [](float) { OpJni::mustbeShowInterstitial(); }, kInterstitialDelay);
}
