/*
 * Turns one tap on a closed box into a rolled gift and leaves the result in kpx_ConfigData for the
 * coming level. onEnter loads the level data the roll depends on and places the box. ccTouchBegan
 * then routes touches by state: while giftBox is set they can open it, afterwards they can re-roll
 * the shown gift. Both ways run through palyGiftAnimation and CreateGift, so a re-roll overwrites
 * the stored gift as well as the picture. Can_click_refresh is static and so shared by successive
 * layers; CreateGift closes it and a timer opens it again.
 */
#include "kpx_Gift.h"

#include <string>

#include "OpJni.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "kpx_ConfigData.h"
#include "kpx_LevelData.h"
#include "kpx_Obj.h"
#include "kpx_ObjData.h"
#include "kpx_Random.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_loadingLayer.h"

using engine::ui::Widget;

namespace {

constexpr char kBoxArmature[] = "kpx_libaohe1";
constexpr char kBoxFile[] = "kpx_effect/kpx_libaohe1/kpx_libaohe1.ExportJson";
constexpr const char* kPreloads[] = {"kpx_effect/kpx_skillAnimation/kpx_skillAnimation.ExportJson",
                                     "kpx_effect/kpx_Light_skill/kpx_Light_skill.ExportJson"};
constexpr int kColours = 6;
constexpr int kOpeningZOrder = 10000;
constexpr int kCountZOrder = 500;
constexpr int kSparkleZOrder = 502;
constexpr float kBoxScale = 0.8f;
constexpr float kGiftScale = 2.0f;

// Rolls of 0 to 98: the first row whose upper bound the roll does not pass.
struct GiftRow {
    int lastRoll;
    kpx_Gift::Gift gift;
};
// Rows must stay in ascending order of lastRoll, since the first match wins. Each bound is
// inclusive: roll 14 gives one row blast, roll 15 gives two. Of the 99 rolls, kinds 1 and 2 take
// 35 each, kind 3 takes 25 and kind 4 takes 4 (95 to 98).
constexpr GiftRow kGiftTable[] = {
    {14, {1, 1}}, {26, {1, 2}}, {34, {1, 3}}, {49, {2, 1}}, {61, {2, 2}}, {69, {2, 3}},
    {81, {3, 1}}, {89, {3, 2}}, {94, {3, 3}}, {97, {4, 1}}, {98, {4, 2}},
};

// Only the presence of the key counts; its weight is not looked at. The answer depends on the
// level data that onEnter loads.
bool levelHasColour(int colour) {
    for (const auto& [key, weight] : kpx_LevelData::getInstance()->m_spawnChances)
        if (key == kpx_Obj::giftColourKey(colour)) return true;
    return false;
}

void playOnce(engine::Armature* armature, const char* movement) { armature->getAnimation()->play(movement); }

}  // namespace

bool kpx_Gift::Can_click_refresh = false;

// A roll above 98 falls through to the last row, and a negative one matches the first.
kpx_Gift::Gift kpx_Gift::giftFor(int roll) {
    for (const GiftRow& row : kGiftTable)
        if (roll <= row.lastRoll) return row.gift;
    return kGiftTable[std::size(kGiftTable) - 1].gift;
}

kpx_Gift::kpx_Gift() {
    kpx_ConfigData::isShowGiftLayer = false;
    kpx_ConfigData::isShowGameOrLevel = true;
}

kpx_Gift* kpx_Gift::create() {
    auto* layer = new kpx_Gift();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_Gift::onEnter() {
    engine::ArmatureDataManager& animations = engine::ArmatureDataManager::instance();
    // The record with key "Z" and records whose file is empty or "N" have no animation to register
    // here.
    for (const OBJ& record : kpx_ObjData::SharedGameObjData()->GetOBJData())
        if (record.Key != "Z" && !record.AnimFile.empty() && record.AnimFile != "N")
            animations.addArmatureFileInfo(record.AnimFile);
    for (const char* file : kPreloads) animations.addArmatureFileInfo(file);
    // Must run before the first roll: levelHasColour searches the spawn weights of this level.
    kpx_LevelData::getInstance()->InitLveleData(kpx_UserData::sharedUserData()->CurrentLevel);
    animations.addArmatureFileInfo(kBoxFile);
    kpx_ModalLayer::onEnter();
    if (!buildFrame(kLayoutFile)) return;

    const float visibleHeight = engine::Director::instance().getVisibleSize().height;
    const Widget* panel = widget("play_panel");
    // Half of what the visible height lacks to 1280 is taken off the panel's y, then 40 is added.
    // With the panel at 640, a visible height of 1280 gives 680 and one of 1136 gives 640 - 72 +
    // 40 = 608.
    giftY = (panel ? panel->getPositionY() : 640) - (1280 - visibleHeight) / 2 + 40;
    addClosedBox();

    playButton = wireButton("btn_ADplay", kPlayTag);
    if (playButton) {
        playButton->setVisible(true);
        playButton->setTouchEnabled(true);
    }
    wireButton("btn_close", kCloseTag);
    if (auto* level = dynamic_cast<engine::ui::LabelAtlas*>(widget("AtlasLabel_23")))
        level->setText(std::to_string(kpx_UserData::sharedUserData()->CurrentLevel));
}

void kpx_Gift::addClosedBox() {
    engine::Armature* box = engine::Armature::create(kBoxArmature);
    box->setScale(kBoxScale);
    const engine::Size size = box->getContentSize();
    engine::Sprite* holder = engine::Sprite::create();
    holder->setContentSize(size);
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(engine::Director::instance().getWinSize().width / 2, giftY);
    box->setPosition(size.width / 2, size.height / 2);
    holder->addChild(box);
    addChild(holder);
    giftBox = holder;
    box->getAnimation()->play("kpx_libaohe_Static");
}

// Returns true on each path, so the layer claims touches that hit nothing as well. The early
// return in the box branch keeps the tap that opens the box from also being tested against the
// gift it has just produced.
bool kpx_Gift::ccTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (giftBox) {
        const engine::Size size = giftBox->getContentSize();
        const engine::Vec2 corner = giftBox->getPosition() - engine::Vec2{size.width / 2, size.height / 2};
        if (engine::Rect{corner.x, corner.y, size.width, size.height}.containsPoint(at)) {
            giftBox->removeFromParentAndCleanup(true);
            giftBox = nullptr;
            palyGiftAnimation();
        }
        return true;
    }
    if (kpx_Obj* gift = getShownGift()) {
        // The band spans the visible width, from 20 below the scaled gift to 60 above it. A piece
        // 84 high at scale 2 is 168 high; centred at y 680 it gives a bottom of 576 and a band
        // height of 248, so up to 824.
        const float height = gift->getContentSize().height * gift->getScale();
        const float bottom = gift->getPositionY() - height / 2 - 20;
        const float width = engine::Director::instance().getVisibleSize().width;
        if (engine::Rect{0, bottom, width, height + 80}.containsPoint(at)) refreshBtn();
    }
    return true;
}

void kpx_Gift::palyGiftAnimation() {
    if (playButton) {
        playButton->setVisible(true);
        playButton->setTouchEnabled(true);
    }
    kpx_SoundController::shareSoundController()->effectSound("ui_open_chest");
    engine::Armature* opening = engine::Armature::create(kBoxArmature);
    opening->setPosition(engine::Director::instance().getVisibleSize().width / 2, giftY);
    addChild(opening, kOpeningZOrder);
    // The first movement event of whatever type takes the opening animation off. The call-back
    // captures nothing and works only on the armature it is handed.
    opening->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            armature->removeFromParentAndCleanup(true);
        });
    playOnce(opening, "kpx_libaohe_Lizi");
    CreateGift();
}

void kpx_Gift::CreateGift() {
    Can_click_refresh = false;  // until kRerollDelay after this roll, whatever an earlier box left
    OpJni::giftAd();
    bool anyColour = false;
    for (int colour = 0; colour < kColours; ++colour) anyColour = anyColour || levelHasColour(colour);
    // Without this return the drawing loop below would never end. The gift fields keep their
    // earlier values and re-rolls stay locked, as the timer is not started.
    if (!anyColour) return;
    // Redrawing until the colour fits keeps the choice even among the colours present: with only
    // indexes 0 and 3 in the level, each comes up half the time.
    int colour = kpx_Random::index(kColours);
    while (!levelHasColour(colour)) colour = kpx_Random::index(kColours);

    const Gift gift = giftFor(kpx_Random::index(kRolls));
    // Stored before anything is shown, so the gift counts even if showGift cannot create its
    // piece.
    kpx_ConfigData::GameCanGift = true;
    kpx_ConfigData::GameGiftCondType = colour;
    kpx_ConfigData::GameGiftSkillType = gift.kind;
    kpx_ConfigData::GameGiftCount = gift.count;
    showGift(colour, gift);
    scheduleOnce("gift.canClick", [](float) { Can_click_refresh = true; }, kRerollDelay);
}

void kpx_Gift::showGift(int colour, const Gift& gift) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    // A colour clearer is shown with key "N" whatever colour was drawn; the drawn colour is still
    // stored in GameGiftCondType.
    kpx_Obj* piece = kpx_Obj::create(0, 0, gift.kind == 4 ? "N" : kpx_Obj::giftColourKey(colour), false);
    if (!piece) return;
    piece->setPosition(visible.width / 3 + 25, giftY);
    piece->ChangeObjSkillType(kpx_Obj::giftSkillType(gift.kind));
    piece->setScale(kGiftScale);
    addChild(piece, 0, kGiftTag);

    // The atlas starts at '0', so ';' picks the cell at index 11, just past the digits and ':'. A
    // count of 2 becomes ";2", cells 11 and 2. As a child of the piece the label is also scaled by
    // kGiftScale (0.6 x 2 = 1.2) and leaves with it.
    engine::LabelAtlas* count = engine::LabelAtlas::create(";" + std::to_string(gift.count), "UI/kpxfont/font_buy.png", 42, 60, '0');
    count->setAnchorPoint({0.5f, 0.5f});
    count->setScale(0.6f);
    count->setPosition(visible.width * 0.125f, 0);
    piece->addChild(count, kCountZOrder);
    engine::Armature* sparkle = engine::Armature::create(kBoxArmature);
    sparkle->setPosition(piece->getContentSize().width / 2, -20);
    piece->addChild(sparkle, kSparkleZOrder);
    playOnce(sparkle, "kpx_libaohe_Shuaxin");
}

kpx_Obj* kpx_Gift::getShownGift() const { return dynamic_cast<kpx_Obj*>(getChildByTag(kGiftTag)); }

void kpx_Gift::refreshBtn() {
    if (!Can_click_refresh) return;
    while (engine::Node* gift = getChildByTag(kGiftTag)) gift->removeFromParentAndCleanup(true);
    Can_click_refresh = false;
    palyGiftAnimation();
}

void kpx_Gift::normalCallback(Widget* button) {
    // Closing may drop the last reference to this layer, yet setBusy still runs on it after the
    // switch.
    engine::RefPtr<kpx_Gift> keepAlive(this);
    switch (button->getTag()) {
        case kPlayTag: doplaygame(); break;
        case kCloseTag: closegiftbox(); break;
        default: break;
    }
    setBusy(false);
}

void kpx_Gift::doplaygame() {
    closegiftbox();
    kpx_ConfigData::isShowGameOrLevel = true;
    kpx_loadingLayer::runInNewScene();
}

void kpx_Gift::closegiftbox() {
    // Keeps a second press from playing the click and dismissing the layer again.
    if (m_closed) return;
    m_closed = true;
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    dismiss();
}
