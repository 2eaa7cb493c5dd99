#pragma once
// One level button of the level map: an open level shows its number and earned stars on a
// tap-or-drag menu (kpx_MenuEx at touch priority kTouchPriority); a closed level shows a lock and
// takes no touches. The button's position is the centre of its face; its content size is the
// face's.
//
// Playing a level: a button of which less than kVisibleSlop points lie inside its scroll view's
// visible band does nothing; otherwise the level becomes CurrentLevel and starts (levels from 6
// on open the gift box first, kpx_LevelScene::openGiftBox; others go to the loading layer).
// Ownership: the face's nodes are children. Render thread only.

#include "engine/core/Node.h"

class kpx_MenuEx;

class kpx_Menu : public engine::Node {
public:
    static constexpr int kTouchPriority = -340;
    static constexpr float kVisibleSlop = 20;  // points
    static constexpr int kFirstGiftLevel = 6;

    static kpx_Menu* create(int level, bool open);
    using engine::Node::init;  // the plain init() stays callable beside this one
    bool init(int level, bool open);

    // The button's action (the sender may be null).
    void playGame(engine::Ref* sender);

    int getLevel() const { return level; }
    // The menu of an open level; null for a closed one.
    kpx_MenuEx* getMenu() const { return m_menu; }

protected:
    void initUnlock();
    void initLock();
    // Whether at least kVisibleSlop points of the button lie inside the scroll view that holds
    // its container (true outside a scroll view).
    bool isShownEnough() const;

    int level = 0;
    kpx_MenuEx* m_menu = nullptr;  // child
};
