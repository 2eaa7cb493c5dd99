#pragma once
// The game scene layer: one attempt at one level. It owns the board layer and the HUD layer,
// routes the touches it claims (priority 0, swallowed) and the per-frame update to them, plays
// the in-game music, answers the back key and pauses and resumes play for the pause screen, the
// booster dialog and the level end. Modal screens are its children, found by tag.
//
// Ownership: the board and the HUD are children (not owned otherwise); every modal screen is a
// child. The layer carries tag kSceneTag inside its engine scene; whoever creates the scene sets
// it. Every attempt, a retry included, builds a new kpx_Scene.
// Lifecycle: built (opening goal panel: no touches, no update) -> playing (after gameStart) ->
// paused (pause screen, booster dialog, level end) <-> playing -> left.
//
// Index: creation; play control; reports from the board; touches and keys; building steps.

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

class kpx_Atlas;
class kpx_GameLayer;
class kpx_Grid;
class kpx_Obj;

class kpx_Scene : public engine::Layer {
public:
    static constexpr int kSceneTag = 963855;
    static constexpr int kHudTag = 963853;
    static constexpr int kWinTag = 4001;
    static constexpr int kLoseTag = 4002;
    static constexpr int kPauseTag = 4003;
    static constexpr int kRateTag = 123456;
    static constexpr int kRebornTag = 88821;
    static constexpr int kItemDialogTag = 5566;
    static constexpr int kTutorialOverlayTag = 999;
    static constexpr int kResultZOrder = 500;  // win, lose, rating layer
    static constexpr int kPauseZOrder = 400;
    static constexpr int kRebornZOrder = 999;
    static constexpr int kItemDialogZOrder = 10000;

    // ---- creation ----
    static kpx_Scene* create();
    // An engine scene holding a new game scene layer with kSceneTag.
    static engine::Scene* scene();
    bool init() override;  // always true

    int getLevel() const { return m_level; }
    kpx_Atlas* getBoard() const { return m_board; }
    kpx_GameLayer* getHUD() const { return m_HUD; }

    // ---- play control ----
    // The opening goal panel has left the screen: touches, keys, update and the tutorial start.
    void gameStart();
    // Stops this layer, the HUD and the board's play-mode engine; hands every tile and overlay
    // to the animation pool's lists; "EndGameState" = 1.
    void PauseGame();
    // Pause request (back key, pause button): opens the pause screen unless refused.
    void onPause();
    // Undoes PauseGame (pause screen's resume, booster dialog closing).
    void resumeGame();
    // The common part of a pause and of the level end: this layer, the HUD and the play-mode
    // engine stop, and every tile and overlay goes to the animation pool's lists.
    void suspendPlay();
    // Undoes suspendPlay (the music is left as it is).
    void resumePlay();

    // ---- reports from the board, forwarded to the HUD ----
    void GameMove();
    void RemoveObj(kpx_Obj* obj);
    void RemoveGrid(kpx_Grid* grid);
    void addTime();
    void addTimeAnim(engine::Vec2 position);

    // ---- touches, keys, frame ----
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    // The board knows no cancelled touch: it hears a lifted finger.
    void ccTouchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override;

protected:
    kpx_Scene() = default;

    // ---- building steps (init runs them in this order) ----
    void InitBG();
    void InitLayer();
    void showTarget();

    int m_level = 0;
    kpx_Atlas* m_board = nullptr;     // child
    kpx_GameLayer* m_HUD = nullptr;   // child
};
