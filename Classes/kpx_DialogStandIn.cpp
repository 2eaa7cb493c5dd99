/*
 * Covers the window with a dim layer that claims touches until one ends, and records each dialog
 * name in a process-wide list that outlives the layers.
 */
#include "kpx_DialogStandIn.h"

#include "engine/core/Director.h"

namespace {
std::vector<std::string>& openedDialogs() {
    // Built on first use, so it is ready however early a caller asks.
    static std::vector<std::string> dialogs;
    return dialogs;
}
}  // namespace

kpx_DialogStandIn* kpx_DialogStandIn::create(const std::string& dialog) {
    auto* layer = new kpx_DialogStandIn();
    layer->init(dialog);
    layer->autorelease();
    return layer;
}

bool kpx_DialogStandIn::init(const std::string& dialog) {
    const engine::Size window = engine::Director::instance().getWinSize();
    engine::LayerColor::init({0, 0, 0, 120}, window.width, window.height);
    m_dialog = dialog;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    openedDialogs().push_back(dialog);
    return true;
}

const std::vector<std::string>& kpx_DialogStandIn::opened() { return openedDialogs(); }
void kpx_DialogStandIn::clearOpened() { openedDialogs().clear(); }

bool kpx_DialogStandIn::ccTouchBegan(engine::Touch*) { return true; }
// Arrives only for a touch that ccTouchBegan claimed.
void kpx_DialogStandIn::ccTouchEnded(engine::Touch*) { removeFromParentAndCleanup(true); }
