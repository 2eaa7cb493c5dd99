#pragma once
// The continue offer: a modal layer over the game scene (tag 88821, z-order 999) shown when a
// level is lost for the first time in an attempt. The player continues by paying coins or by
// watching a reward video, opens the free-coins dialog to get coins, or closes the offer and sees
// the lose screen. A continue grants the HUD's GameResurrection (three moves or five seconds).
//
// Price in coins by the continues already bought in the attempt ("GAME_RESURRECTION", priceFor):
// 15 after two, 20 after three, 10 otherwise (the offer itself only shows while none was bought). The buy button takes touches only while the coins ("USER_GOLD") cover the
// price, the free (video) button only while a video is ready, the coins button only while a video
// is ready or the Java side has an offer.
// Lifecycle: entering the stage builds it; the end of the enter transition plays "Add"; a press
// plays "Remove" before acting (the layout's "Remove" leaves the panel in place, since the offer
// stays under the free-coins dialog). A continue or the close button dismisses the layer.
// Ownership: the game scene is not owned (setkpx_Scene before the layer is added); widget
// pointers belong to the layout tree.

#include "kpx_ModalLayer.h"
#include "kpx_Property.h"

class kpx_Reborn : public kpx_ModalLayer {
public:
    static constexpr int kCloseTag = 50023;
    static constexpr int kFreeTag = 50024;
    static constexpr int kOfferTag = 50025;
    static constexpr int kBuyTag = 50026;
    static constexpr int kCoinsTag = 50027;
    static constexpr int kGoldDialogTag = 9561;
    static constexpr float kVideoContinueDelay = 1.0f;
    static constexpr char kLayoutFile[] = "Reborn_UI.ExportJson";

    enum Choice { NONE = 0, CLOSE = 1, COINS = 2, BUY = 3 };

    // Coins a continue costs when `bought` continues were already bought in this attempt.
    static int priceFor(int bought);
    // The bridge's entry for a reward video watched for a continue: `reborn` is the offer found in
    // the running game scene.
    static void videoWatched(engine::Node* reborn);

    static kpx_Reborn* create();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Coin balance, price and the buttons' touchability, from the store and the Java side.
    void refreshGold();
    // A reward video for a continue was watched: the continue follows 1.0 s later.
    void callvedioCallFunc();
    // Coin continue: pays the price (nothing happens when the coins do not cover it), then fuhuo2.
    void fuhuo1();
    // Continue: counts it, dismisses the offer and lets the HUD grant the extra moves or seconds.
    void fuhuo2();
    void toLoseLayer();
    void toGoldLayer();
    // Runs the recorded choice, at the end of "Remove".
    void removecallBack2();
    Choice getChoice() const { return m_choice; }

protected:
    kpx_Reborn() = default;
    void normalCallback(engine::ui::Widget* button) override;
    static int price();

    Choice m_choice = NONE;
    engine::ui::Widget* m_coinsButton = nullptr;  // "btn_coins"
    engine::ui::Widget* m_addSign = nullptr;      // "btn_add"
    engine::ui::Widget* m_coinLabel = nullptr;    // "AtlasLabel_coins"
    engine::ui::Widget* m_priceLabel = nullptr;   // "AtlasLabel_321"
    engine::ui::Widget* m_freeButton = nullptr;   // "btn_free"
    engine::ui::Widget* m_offerButton = nullptr;  // "btn_offer"
    engine::ui::Widget* m_buyButton = nullptr;    // "reborn_btn_buy"

    KPX_PROPERTY(kpx_Scene*, kpx_Scene)
};
