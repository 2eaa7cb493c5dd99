/*
 * Builds the purchase dialog from its layout and carries out its buttons. scene() parks the
 * booster button in a class-wide weak reference because create() and init() take no arguments;
 * init() reads it back and initBg() fills the widgets from it. Presses arrive in normalCallback(),
 * which dispatches on the widget's tag; buying and closing both end in leave(). The coin balance
 * is read from the settings store at each use rather than kept in a member.
 */
#include "kpx_Item.h"

#include <string>

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "kpx_ConfigData.h"
#include "kpx_FreeCoins.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

using engine::ui::Widget;

namespace {

// Indexed by kind - 1, so the order must follow the booster kinds, which the lookups take to run
// from 1 to 4.
const char* const kDescriptionKeys[4] = {"chuizi", "chanzi", "daodan", "pingzi"};

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
int coins() { return store().getIntegerForKey(kpx_keys::USER_GOLD, 0); }
kpx_SoundController* sound() { return kpx_SoundController::shareSoundController(); }

bool isBoosterKind(int kind) { return kind >= PROP_CHUIZI && kind <= PROP_PINGZI; }

}  // namespace

engine::WeakRef<kpx_Skill> kpx_Item::m_propSprite;

kpx_Item* kpx_Item::scene(kpx_Skill* skill) {
    m_propSprite = skill;
    return create();
}

kpx_Item* kpx_Item::create() {
    auto* layer = new kpx_Item();
    if (!layer->init()) {
        // Deleted directly because the layer is not yet in the autorelease pool, so nothing else
        // would free it.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_Item::init() {
    if (!kpx_ModalLayer::init()) return false;
    setBusy(false);
    return initBg(m_propSprite.get());
}

kpx_Item::~kpx_Item() = default;
void kpx_Item::onEnter() { kpx_ModalLayer::onEnter(); }
void kpx_Item::onEnterTransitionDidFinish() { kpx_ModalLayer::onEnterTransitionDidFinish(); }
void kpx_Item::onExit() { kpx_ModalLayer::onExit(); }

bool kpx_Item::initBg(kpx_Skill* skill) {
    // Turning away other kinds keeps the kind - 1 lookups below inside their tables.
    if (!skill || !isBoosterKind(skill->getKind())) return false;
    if (!buildFrame(kLayoutFile)) {
        engine::logOnce("kpx_Item.layout", "kpx_Item: %s cannot be loaded; no booster can be bought", kLayoutFile);
        return false;
    }
    uiLayer = getLayout();
    wireButton("item_btn_close", kCloseTag);
    buyButton = wireButton("reborn_btn_buy", kBuyTag);
    wireButton("btn_coins", kCoinsTag);
    coinsPlus = widget("btn_add");
    if (buyButton) buyButton->setTouchEnabled(false);

    // Must be set before the description and price lookups, which index by it.
    propType = skill->getKind();
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(widget("item_a")))
        picture->loadTexture(kpx_Skill::pictureOf(skill->getKind()));
    if (auto* text = dynamic_cast<engine::ui::Label*>(widget("item_text")))
        text->setText(kpx_ConfigData::SharedConfigData()->getValueByKey(kDescriptionKeys[propType - 1]));
    if (auto* label = dynamic_cast<engine::ui::LabelAtlas*>(widget("AtlasLabel_321")))
        label->setText(std::to_string(kpx_ConfigData::gold[propType - 1]));

    goldLabel = widget("AtlasLabel_coins");
    if (buyButton) {
        // With 8 coins and a listed price of 0 the charge is 10, so the button works only if coins
        // can be earned. butTools() tests both conditions again, as either may have changed by the
        // press.
        const bool buyable = coins() >= price() || canEarnCoins();
        buyButton->setTouchEnabled(buyable);
        buyButton->setBright(buyable);
    }
    refreshGold();
    return true;
}

int kpx_Item::price() const {
    const int listed = kpx_ConfigData::gold[propType - 1];
    return listed == 0 ? kFreePrice : listed;
}

bool kpx_Item::canEarnCoins() { return OpJni::callIsVideoReady() || OpJni::hasOffer(); }

void kpx_Item::refreshGold() {
    if (auto* label = dynamic_cast<engine::ui::LabelAtlas*>(goldLabel)) label->setText(std::to_string(coins()));
}

// The coins button shows its press on its plus badge.
Widget* kpx_Item::pressLook(Widget* button) {
    return button->getTag() == kCoinsTag && coinsPlus ? coinsPlus : button;
}

void kpx_Item::normalCallback(Widget* button) {
    engine::RefPtr<kpx_Item> self(this);  // a purchase or the close removes the dialog
    switch (button->getTag()) {
        case kBuyTag: butTools(button); break;
        case kCoinsTag: toGoldLayer(); break;
        case kCloseTag: colseLayer(button); break;
        default: break;
    }
    // May run after leave() has dismissed the dialog, which is why self must still hold it here.
    releaseBusyLater();
}

void kpx_Item::butTools(Widget* sender) {
    (void)sender;
    sound()->effectSound("btnClick");
    kpx_Skill* skill = m_propSprite.get();
    if (!skill) return;  // the board has gone with its buttons: nothing to buy for
    const int cost = price();
    if (coins() < cost) {
        if (!canEarnCoins()) return;
        store().setBoolForKey(kpx_keys::BUY_GOLD_LAYER_COLOR, false);
        // Returns without leave(), so this dialog stays open and the game is not resumed.
        openFreeCoins();
        return;
    }
    sound()->effectSound("goldDeduction");
    // The check above guarantees that the balance cannot go negative: 25 coins less a cost of 9
    // stores 16.
    store().setIntegerForKey(kpx_keys::USER_GOLD, coins() - cost);
    skill->updatePropCnt(1);  // stores both
    leave();
}

void kpx_Item::toGoldLayer() {
    if (canEarnCoins()) openFreeCoins();
}

void kpx_Item::colseLayer(Widget* sender) {
    (void)sender;
    sound()->effectSound("btnClick");
    leave();
}

void kpx_Item::openFreeCoins() { kpx_FreeCoins::show(kGoldDialogTag); }

void kpx_Item::leave() {
    // Read before dismiss(), which may drop the last reference to this dialog; no member may be
    // touched after it.
    kpx_Scene* scene = gameScene;
    dismiss();
    if (scene) scene->resumeGame();
}
