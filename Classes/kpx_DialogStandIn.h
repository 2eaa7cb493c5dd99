#pragma once
// A stand-in for a dialog that the game screens open before the dialog itself exists (the
// free-coins dialog of the continue offer): a dim layer that claims every touch, so the screen
// under it does not react, and closes on a tap.
//
// Whoever opens it adds it with the real dialog's tag and z-order, so lookups by tag find it.
// opened() lists the dialogs of every stand-in created in this process, oldest first (tests read
// it; clearOpened() empties it). Ownership: the parent owns it. Render thread only.

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class kpx_DialogStandIn : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = -1280;

    static kpx_DialogStandIn* create(const std::string& dialog);
    bool init(const std::string& dialog);
    const std::string& getDialog() const { return m_dialog; }

    static const std::vector<std::string>& opened();
    static void clearOpened();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

private:
    std::string m_dialog;
};
