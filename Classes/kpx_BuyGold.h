#pragma once
// The coin shop: five coin packs bought with real money, and a close button. Picking a pack
// registers the shop with the bridge and hands the Java side the pack's product id; when the
// Java side reports the purchase (paySucc), buySucc credits the pack's coins, rains coins, shows
// the banner with the amount and closes the shop 2.5 s later.
//
// Opened by the level map (tag 9561, z-order 300 on the running scene). A pack press starts one
// purchase flow: further pack presses are ignored for the 0.05 s until the flow starts. A
// product id that is none of the five credits nothing, shows nothing and is logged once.
// Ownership: the running scene owns it, and the bridge holds a reference on the shop registered
// last (OpJni::setBuyGoldLayer), so a late purchase answer still finds it; a closed shop that
// receives one still credits the coins the player paid for.

#include <string>

#include "kpx_ModalLayer.h"

// The product ids of the coin packs, by pack number 0 to 4.
extern const char* const skuIdArr[5];

class kpx_BuyGold : public kpx_ModalLayer {
public:
    static constexpr int kFirstPackTag = 101;  // packs 101 to 105
    static constexpr int kPackCount = 5;
    static constexpr int kCloseTag = 50033;
    static constexpr int kBannerZOrder = 100;
    static constexpr float kPurchaseDelay = 0.05f;
    static constexpr float kCloseDelay = 2.5f;
    static constexpr char kLayoutFile[] = "Buy_UI.ExportJson";

    // Coins of the pack with that product id; 0 for any other id.
    static int coinsFor(const std::string& productId);

    static kpx_BuyGold* create();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // A pack button was released: starts its purchase flow unless one is starting.
    void onBuy(engine::ui::Widget* pack);
    void purchase(engine::Node* pack);
    // The Java side completed the purchase of `productId`.
    void buySucc(const std::string& productId);
    // Plays "Remove", then closes (the close button, the level map's back key, the timer).
    void removeCallBack();
    void onClose();

    bool getCanPurchase() const { return canPurchase; }

protected:
    kpx_BuyGold() = default;
    void normalCallback(engine::ui::Widget* button) override;

    bool canPurchase = true;
    bool m_closing = false;
};
