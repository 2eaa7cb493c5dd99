#pragma once
// A booster button of the booster bar: the booster's picture in a frame, with the number owned
// ("PRO_%d_CONT" of the settings store) on a badge, or a plus sign when none is left.
// Ownership: a node owned by the booster bar; the picture, badge, count and plus sign are its
// descendants. The stored count is read when the button is built and changed by updatePropCnt,
// which saves the store at once (a booster bought or used stays so after a crash).

#include "engine/core/Node.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"

// Booster kind; also n of the stored count "PRO_%d_CONT".
enum PropsSpriteType {
    PROP_CHUIZI = 1,  // hammer: one piece
    PROP_CHANZI = 2,  // shovel: one row
    PROP_DAODAN = 3,  // missile: one column
    PROP_PINGZI = 4,  // bottle: one colour
};

class kpx_Skill : public engine::Node {
public:
    static kpx_Skill* create(PropsSpriteType kind);
    bool Init(PropsSpriteType kind);

    // The kind's picture ("" for a kind outside 1 to 4).
    static const char* pictureOf(PropsSpriteType kind);

    bool canSelect() const { return true; }
    void SelectMe();
    void UnSelectMe();
    // Adds `delta` to the stored count, saves the store and shows the new count.
    void updatePropCnt(int delta);

    PropsSpriteType getKind() const { return m_kind; }
    int getCount() const;
    engine::Sprite* getIcon() const { return m_icon; }
    engine::Sprite* getBadge() const { return m_badge; }
    engine::Sprite* getAddSprite() const { return m_addSprite; }
    engine::LabelAtlas* getCountLabel() const { return m_countLabel; }

private:
    kpx_Skill() = default;
    bool hasStoredCount() const { return m_kind >= PROP_CHUIZI && m_kind <= PROP_PINGZI; }
    void showCount(int count);

    PropsSpriteType m_kind = PROP_CHUIZI;
    int m_countKey = 0;  // n of "PRO_%d_CONT"
    engine::Sprite* m_icon = nullptr;       // child of the frame
    engine::Sprite* m_badge = nullptr;      // child of the icon
    engine::LabelAtlas* m_countLabel = nullptr;  // child of the badge
    engine::Sprite* m_addSprite = nullptr;  // child of the icon
};
