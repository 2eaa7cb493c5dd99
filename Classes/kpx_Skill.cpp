/*
 * Builds a booster button as nested sprites and keeps its number in step with the settings store.
 * The frame holds the picture, which carries both the badge with the count and the plus sign.
 * Every change of the number goes through showCount, which picks one of the two. Selection only
 * dims the picture.
 */
#include "kpx_Skill.h"

#include <string>

#include "engine/services/SettingsStore.h"
#include "kpx_UserData.h"

kpx_Skill* kpx_Skill::create(PropsSpriteType kind) {
    auto* skill = new kpx_Skill();
    skill->Init(kind);
    skill->autorelease();
    return skill;
}

const char* kpx_Skill::pictureOf(PropsSpriteType kind) {
    switch (kind) {
        case PROP_CHUIZI: return "UI/kpxitem/item_a.png";
        case PROP_CHANZI: return "UI/kpxitem/item_b.png";
        case PROP_DAODAN: return "UI/kpxitem/item_c.png";
        case PROP_PINGZI: return "UI/kpxitem/item_d.png";
    }
    return "";
}

bool kpx_Skill::Init(PropsSpriteType kind) {
    // Set before anything else, because hasStoredCount, and through it getCount, depends on the
    // kind.
    m_kind = kind;
    m_countKey = static_cast<int>(kind);
    // A kind outside 1 to 4 gets an empty sprite instead of a load from an empty path; its count
    // reads as 0.
    m_icon = hasStoredCount() ? engine::Sprite::create(pictureOf(kind)) : engine::Sprite::create();
    m_icon->setScale(1.0f);
    const engine::Size icon = m_icon->getContentSize();

    m_badge = engine::Sprite::create("UI/kpxitem/kpx_item_number.png");
    const engine::Size badge = m_badge->getContentSize();
    // Measured from the picture's lower left corner: a picture 100 wide with a badge of 40 by 30
    // gives x = 100 - 10 = 90 and y = 10 - 5 = 5.
    m_badge->setPosition(icon.width - badge.width * 0.25f, badge.height / 3 - 5);
    m_badge->setScale(0.8f);
    m_icon->addChild(m_badge);

    m_countLabel = engine::LabelAtlas::create(std::to_string(getCount()), "UI/kpxfont/font_game&level.png", 42, 60, '0');
    m_countLabel->setScale(0.5f);
    m_countLabel->setAnchorPoint({0.5f, 0.5f});
    m_countLabel->setPosition(badge.width / 2, badge.height / 2);
    m_badge->addChild(m_countLabel);

    m_addSprite = engine::Sprite::create("UI/kpxitem/kpx_item_add.png");
    const engine::Size plus = m_addSprite->getContentSize();
    m_addSprite->setPosition(icon.width - plus.width * 0.25f, plus.height / 3 - 5);
    m_addSprite->setScale(0.8f);
    m_icon->addChild(m_addSprite);

    // Hides either the badge or the plus sign, since both have just been added visible.
    showCount(getCount());

    engine::Sprite* frame = engine::Sprite::create("UI/kpxitem/game_ui_panel_3.png");
    frame->setPosition(0, 0);
    addChild(frame);
    const engine::Size frameSize = frame->getContentSize();
    m_icon->setAnchorPoint({0.5f, 0.5f});
    m_icon->setPosition(frameSize.width / 2 - 5, frameSize.height / 2 + 5);
    frame->addChild(m_icon);
    setContentSize(frameSize);
    return true;
}

int kpx_Skill::getCount() const {
    if (!hasStoredCount()) return 0;
    return engine::SettingsStore::instance().getIntegerForKey(kpx_keys::ProCont(m_countKey).c_str(), 0);
}

void kpx_Skill::showCount(int count) {
    m_countLabel->setString(std::to_string(count));
    m_badge->setVisible(count >= 1);
    m_addSprite->setVisible(count < 1);
}

void kpx_Skill::SelectMe() { m_icon->setOpacity(100); }

void kpx_Skill::UnSelectMe() { m_icon->setOpacity(255); }

void kpx_Skill::updatePropCnt(int delta) {
    if (!hasStoredCount()) return;
    // With 1 stored, a delta of -1 stores 0 and swaps the badge for the plus sign. The sum is not
    // clamped, so callers must own what they spend.
    const int count = getCount() + delta;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setIntegerForKey(kpx_keys::ProCont(m_countKey).c_str(), count);
    store.flush();
    showCount(count);
}
