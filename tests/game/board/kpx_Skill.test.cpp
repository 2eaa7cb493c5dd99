/*
 * Checks the booster buttons against the counts kept in the settings store. A test writes a count
 * under the kind's key, creates the button, which shows that count, and in one case changes it
 * through the button and reads the store back. The store has to be filled before the button is
 * created.
 */
#include "kpx_Skill.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/services/SettingsStore.h"

namespace {

class BoosterButton : public kpxtest::BoardTest {
protected:
    static void own(int kind, int count) {
        engine::SettingsStore::instance().setIntegerForKey(kpx_keys::ProCont(kind).c_str(), count);
    }
    // The default of -99 tells a key that was never written from a stored count of 0.
    static int owned(int kind) {
        return engine::SettingsStore::instance().getIntegerForKey(kpx_keys::ProCont(kind).c_str(), -99);
    }
};

TEST_F(BoosterButton, ShowsTheStoredCountOnItsBadgeOrAPlusWhenNoneIsLeft) {
    own(PROP_CHUIZI, 1);
    kpx_Skill* hammer = kpx_Skill::create(PROP_CHUIZI);
    EXPECT_EQ(hammer->getIcon()->getPicturePath(), "UI/kpxitem/item_a.png");
    EXPECT_EQ(hammer->getCountLabel()->getString(), "1");
    EXPECT_TRUE(hammer->getBadge()->isVisible());
    EXPECT_FALSE(hammer->getAddSprite()->isVisible());
    ASSERT_NE(hammer->getIcon()->getParent(), nullptr);
    EXPECT_EQ(hammer->getContentSize(), hammer->getIcon()->getParent()->getContentSize());  // the frame's

    // The argument is added to the stored count: 1 - 1 = 0 here, then 0 + 2 = 2 below.
    hammer->updatePropCnt(-1);  // the last hammer is used
    EXPECT_EQ(owned(PROP_CHUIZI), 0);
    EXPECT_EQ(hammer->getCountLabel()->getString(), "0");
    EXPECT_FALSE(hammer->getBadge()->isVisible());
    EXPECT_TRUE(hammer->getAddSprite()->isVisible());

    hammer->updatePropCnt(2);
    EXPECT_EQ(owned(PROP_CHUIZI), 2);
    EXPECT_TRUE(hammer->getBadge()->isVisible());
    EXPECT_EQ(owned(PROP_PINGZI), -99);  // each kind keeps its own count

    EXPECT_TRUE(hammer->canSelect());
    hammer->SelectMe();
    EXPECT_EQ(hammer->getIcon()->getOpacity(), 100);
    hammer->UnSelectMe();
    EXPECT_EQ(hammer->getIcon()->getOpacity(), 255);
}

TEST_F(BoosterButton, EachKindShowsItsPictureAndCount) {
    const char* pictures[] = {"UI/kpxitem/item_a.png", "UI/kpxitem/item_b.png", "UI/kpxitem/item_c.png",
                              "UI/kpxitem/item_d.png"};
    // The kinds run from 1 to 4, giving counts of 10, 20, 30 and 40. They are stored before the
    // first button exists, so one that read another kind's count would show a wrong number.
    for (int kind = PROP_CHUIZI; kind <= PROP_PINGZI; ++kind) own(kind, kind * 10);
    for (int kind = PROP_CHUIZI; kind <= PROP_PINGZI; ++kind) {
        kpx_Skill* button = kpx_Skill::create(static_cast<PropsSpriteType>(kind));
        EXPECT_EQ(button->getIcon()->getPicturePath(), pictures[kind - 1]);
        EXPECT_EQ(button->getCountLabel()->getString(), std::to_string(kind * 10));
    }
}

}  // namespace
