#pragma once
// The lose screen: the result screen of a lost attempt (tag 4002, z-order 500 on the game
// scene), with the stored score of that attempt, "retry" (tag 50021: the same level again) and
// "menu" (tag 50022). After "Add" it asks for an interstitial ad.

#include "kpx_ResultLayer.h"

class kpx_Faile : public kpx_ResultLayer {
public:
    static constexpr int kRetryTag = 50021;
    static constexpr int kMenuTag = 50022;

    static kpx_Faile* create();
    void onRetry() { leave(true); }

protected:
    kpx_Faile();
    void addCallBack() override;
    void playOn() override { onRetry(); }
};
