#pragma once
// The free-coins dialog: earn coins by watching a reward video ("btn_free") or through the offer
// wall ("btn_offer"); each button takes touches only while the Java side has one to offer. A
// press stores "VIDEO_GET_COINS" (so the bridge pays the coins through the reward notice) and
// asks the Java side; the dialog stays open meanwhile. "btn_close" plays "Remove" and closes.
//
// Opened with show(tag) on the running scene at z-order kZOrder: by the level map (tag 898989),
// the booster dialog and the continue offer (tag 9561). The reward notice refreshes its buttons
// when coins arrive (RefreshOffer).
// Ownership: the running scene owns it; widget pointers belong to the layout tree.

#include "kpx_ModalLayer.h"

class kpx_FreeCoins : public kpx_ModalLayer {
public:
    static constexpr int kCloseTag = 50010;
    static constexpr int kFreeTag = 50011;
    static constexpr int kOfferTag = 50012;
    static constexpr int kZOrder = 1000;
    static constexpr char kLayoutFile[] = "FreeCoins_UI.ExportJson";

    static kpx_FreeCoins* create();
    // A new dialog on the running scene with `tag` at kZOrder; null when no scene runs.
    static kpx_FreeCoins* show(int tag);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The video button takes touches exactly while a video is ready, the offer button while the
    // Java side has an offer wall.
    void RefreshOffer();
    // Plays "Remove", then closes (the level map's back key uses it).
    void removecallBack();
    void closeLayer();

    engine::ui::Widget* getFreeButton() const { return freeButton; }
    engine::ui::Widget* getOfferButton() const { return offerButton; }
    int getLoadNum() const { return m_loadNum; }
    void setLoadNum(int loadNum) { m_loadNum = loadNum; }

protected:
    kpx_FreeCoins() = default;
    void normalCallback(engine::ui::Widget* button) override;

    engine::ui::Widget* freeButton = nullptr;   // "btn_free"
    engine::ui::Widget* offerButton = nullptr;  // "btn_offer"
    int m_loadNum = 0;
    bool m_closing = false;
};
