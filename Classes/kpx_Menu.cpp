/*
 * Builds the face of one level button and starts its level. Only an open level gets a menu, whose
 * item calls back into playGame; a closed one is just a picture, so no touch leads there. playGame
 * checks the button's place in the scroll view first, then records the level and picks the route.
 */
#include "kpx_Menu.h"

#include "kpx_ConfigData.h"
#include "kpx_LevelScene.h"
#include "kpx_MenuEx.h"
#include "kpx_SoundController.h"
#include "kpx_UIUtil.h"
#include "kpx_UserData.h"
#include "kpx_loadingLayer.h"

#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"

namespace {

const char* const kLockPicture = "kpx_LevelPhoto/level_lock.png";
const char* const kUnlockPicture = "kpx_LevelPhoto/level_unlock.png";

}  // namespace

kpx_Menu* kpx_Menu::create(int level, bool open) { return engine::createAutoreleased<kpx_Menu>(level, open); }

bool kpx_Menu::init(int levelNumber, bool open) {
    level = levelNumber;
    if (open) {
        initUnlock();
    } else {
        initLock();
    }
    return true;
}

void kpx_Menu::initLock() {
    engine::Sprite* lock = engine::Sprite::create(kLockPicture);
    lock->setPosition(0, 0);
    kpx_UIUtil::addLevelNumber(lock, level);  // on the picture, which stays the button's only child
    addChild(lock);
    setContentSize(lock->getContentSize());
}

void kpx_Menu::initUnlock() {
    const int stars = kpx_UserData::sharedUserData()->GetLevelStarNum(level);
    // The item is a descendant of this button, so a strong reference in its action would form a
    // cycle that keeps both alive.
    engine::WeakRef<kpx_Menu> self(this);
    engine::MenuItemSprite* item = kpx_UIUtil::sharedUIUtil()->createMenuItemSprite(
        engine::Sprite::create(kUnlockPicture), engine::Sprite::create(kUnlockPicture),
        [self](engine::Ref* sender) {
            if (self) self->playGame(sender);
        },
        stars, level);
    m_menu = kpx_MenuEx::create();
    m_menu->addChild(item);
    m_menu->setTouchPriority(kTouchPriority);
    m_menu->setPosition(0, 0);
    m_menu->setTouchEnabled(true);
    addChild(m_menu);
    setContentSize(item->getContentSize());
}

bool kpx_Menu::isShownEnough() const {
    const engine::Node* container = getParent();
    const auto* scroll = container ? dynamic_cast<const engine::ScrollView*>(container->getParent()) : nullptr;
    if (!scroll) return true;
    // The button's centre in view coordinates. With a height of 100 and a view 800 high,
    // halfInside is 30 and centres from -30 to 830 pass: at 830 the button spans 780 to 880, 20
    // points of it inside.
    const float y = scroll->getContentOffset().y + getPositionY();
    const float halfInside = getContentSize().height / 2 - kVisibleSlop;
    return y <= scroll->getViewSize().height + halfInside && y >= -halfInside;
}

void kpx_Menu::playGame(engine::Ref* sender) {
    (void)sender;
    if (!isShownEnough()) return;
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    kpx_UserData::sharedUserData()->CurrentLevel = level;
    if (level >= kFirstGiftLevel) {
        kpx_LevelScene::openGiftBox();
        return;
    }
    // Set before the loading layer runs, which routes by it.
    kpx_ConfigData::isShowGameOrLevel = true;
    kpx_loadingLayer::runInNewScene();
}
