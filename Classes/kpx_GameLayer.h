#pragma once
// The HUD of one level attempt and its level end. It shows the level number, the score with its
// three-star bar, the moves or seconds left and the goals with their remaining counts; it is told
// by the board (through the game scene) of every move, removed piece and removed tile; it counts
// goals, adds score, runs the clock of time levels and every 0.3 s decides whether the level is
// won or lost. On a win it runs the bonus phase (leftover moves or seconds become line blasts),
// detonates every special left, stores the result and opens the next screen; on a loss it stores
// the result and opens the continue offer, the rating layer or the lose screen. A continue grants
// three moves or five seconds.
//
// Ownership: the top panel's touch group, the goal box, the goal icons, flights and labels are
// children (the icon vectors do not own them). The board and the game scene are not owned; the
// scene is the HUD's parent, the board its sibling. Delayed call-backs (flights, bonus steps)
// run as actions or schedules of this layer or of their own node and so end with it; they hold
// weak handles to this layer and to the pieces and icons they reach, and skip what has gone.
// The screens of the level end (win, lose, continue offer, rating layer) are children of the
// game scene layer with their tags and z-orders (kpx_Scene constants).
//
// Index: creation; reports; scoring; level end; continue; building steps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "kpx_Property.h"

namespace engine::ui {
class LabelAtlas;
class LoadingBar;
class Widget;
}  // namespace engine::ui

class kpx_Atlas;
class kpx_Grid;
class kpx_Obj;
class kpx_Scene;

class kpx_GameLayer : public engine::Layer {
public:
    static constexpr int kTargetPanelTag = 888;
    static constexpr int kFlightZOrder = 3000;
    static constexpr int kGoalFlightTag = 732;
    static constexpr int kTileFlightZOrder = 20000;
    static constexpr int kCompleteZOrder = 100002;
    static constexpr int kBonusPoints = 300;  // each piece the bonus phase converts

    // Where a loss goes when no continue was used yet in this attempt.
    enum class LoseScreen { Reborn, RateContinue };
    // `percent` is the attempt's draw in 0..99; the rating layer is offered only to players who
    // have not rated yet, past level 3: always without a reward video, one time in ten with one.
    static LoseScreen loseScreenFor(bool videoReady, bool haveRated, int level, int percent);

    // Reset by every move of a moves level and every tick of a time level; the board's
    // downMusci() advances it 1, 2, 3, 1, ...
    static int downMusic;

    // ---- creation ----
    static kpx_GameLayer* create(int level);
    using engine::Layer::init;
    virtual bool init(int level);  // always true
    // Builds the goal display and starts the state check (every 0.3 s).
    void SetMapLayer(kpx_Atlas* board);
    void SetGameScene(kpx_Scene* scene) { m_gameScene = scene; }
    kpx_Scene* getGameScene() const { return m_gameScene; }
    kpx_Atlas* getMapLayer() const { return m_board; }
    // The opening goal panel; calls the scene's gameStart() when it has left.
    void showTarget();
    void onExit() override;

    // ---- reports (from the board, through the scene) ----
    void GameMove();
    void RemoveObj(kpx_Obj* obj);
    void RemoveGrid(kpx_Grid* grid);
    void addTime();
    void addTimeAnim(engine::Vec2 position);
    void update(float dt) override;
    // A walk of the tiles left out while nothing it reads has changed since a walk that put no
    // tile back. With verifying on (tests), each one left out is also made read-only, and one
    // that would have put a tile back counted.
    static void setVerifyQuietTileWalks(bool on) {
        s_verifyQuietTileWalks = on;
        s_quietTileWalks = kpx_SkipCheck{};
    }
    static const kpx_SkipCheck& quietTileWalkChecks() { return s_quietTileWalks; }

    // ---- scoring ----
    void showScore(kpx_Obj* obj);
    void showScore(int points, kpx_Obj* at);
    static int getDownMusicId() { return downMusic; }
    float getTopHeight() const { return m_topHeight; }

    int getLevel() const { return m_level; }
    int getScore() const { return m_score; }
    int getStars() const { return m_stars; }
    int getLimitKind() const { return m_limitKind; }
    int getGoalKind() const { return m_goalKind; }
    int getMovesLeft() const { return m_movesLeft; }
    int getTimeLeft() const { return m_timeLeft; }
    bool isClockStarted() const { return m_clockStarted; }
    bool isOutOfLimit() const { return m_outOfLimit; }
    // Moves (moves level) or seconds (time level) are left: the board may take a swap. Only the
    // level's own limit counts: a clock piece in a moves level grants seconds, never moves.
    bool hasLimitLeft() const { return (m_limitKind == 1 ? m_movesLeft : m_timeLeft) >= 1; }
    const std::vector<kpx_Obj*>& getObjGoalIcons() const { return m_objGoalIcons; }
    // Holds the goal icons, or the tick of a score goal once it is met (tag 200).
    engine::Sprite* getGoalBox() const { return m_goalBox; }
    const std::vector<kpx_Grid*>& getGridGoalIcons() const { return m_gridGoalIcons; }
    // The moves or seconds counter as it shows now ("" without the layout).
    std::string getCounterText() const;
    // Pieces the running (or last) bonus phase converts, and its flights not yet landed.
    int getBonusCount() const { return m_bonusCount; }
    int getBonusFlights() const { return m_bonusFlights; }

    // ---- level end ----
    void CheckGameState(float dt);
    // The board is busy: something moves or is being removed.
    bool isMove() const;
    bool goalsMet() const;
    // The play mode has no move left to give the board (kpx_RemoveLogic::isDeadBoard): the level
    // is lost as when its limit runs out, without a continue offer.
    bool isBoardDead() const;
    void Completed();
    void targetComplete();
    void ShowShock();
    void GameOverAddSkill(engine::Vec2 from, int count, int kind);
    void GameOverAddSkillMoveEnd(engine::Node* sprite, kpx_Obj* obj);
    kpx_Obj* createShock();
    void caiqiuremove(kpx_Obj* obj);
    void RemoveExistingSkill();
    void AutoRemoveExistingSkill(float dt);
    void upConditionNum(engine::Node* sprite, int index);
    void musicShock();
    void GameWin();
    void GameLose();
    // The rating layer closed after a win: the win event and the win screen.
    void toWinlayer();

    // ---- continue ----
    void GameResurrection(engine::Node* sender = nullptr);
    void addmoves(int n);
    void addTime1(int n);
    // Lets an open continue offer refresh its coin display.
    void refreshGold();

protected:
    kpx_GameLayer() = default;

    // ---- building steps ----
    void InitTOP();
    void InitTarget();
    void upTime(float dt);

    int m_level = 0;
    kpx_Atlas* m_board = nullptr;
    kpx_Scene* m_gameScene = nullptr;
    int m_limitKind = 1;
    int m_limitCount = 0;
    int m_goalKind = 1;
    int m_targetScore = 0;
    int m_movesLeft = 0;
    int m_timeLeft = 0;
    bool m_clockStarted = false;
    bool m_outOfLimit = false;
    int m_score = 0;
    int m_stars = 0;
    float m_topHeight = 0;
    engine::Sprite* m_goalBox = nullptr;            // child
    std::vector<kpx_Obj*> m_objGoalIcons;           // children of m_goalBox
    std::vector<kpx_Grid*> m_gridGoalIcons;         // children of m_goalBox
    engine::Sprite* m_targetPanel = nullptr;        // child while shown (tag 888)

    bool m_loseWait = false;
    int m_bonusFlights = 0;
    int m_bonusKind = 0;
    int m_bonusCount = 0;
    std::vector<engine::WeakRef<kpx_Obj>> m_bonusCandidates;  // may leave the board meanwhile

private:
    template <class Icon>
    Icon* addGoalIcon(Icon* icon, int count);
    void placeGoalIcons();
    void showScoreGoal();
    void setTargetArea(const engine::Rect& shown) const;
    // A point of `node`'s parent in this layer's space.
    engine::Vec2 hudPosition(const engine::Node* node) const;
    engine::Vec2 hudPositionOfWidget(const char* name) const;
    void showTargetContent(engine::Node* content);
    void onTargetPanelGone();

    template <class Icon, class Piece>
    void flyToIcons(const std::vector<Icon*>& icons, Piece* removed, const std::string& key);
    engine::Node* createFlight(kpx_Obj* obj) const;
    engine::Node* createFlight(kpx_Grid* grid) const;
    float flightStagger(const kpx_Obj* obj, bool iconToTheRight) const;
    float flightStagger(const kpx_Grid* grid, bool iconToTheRight) const;
    template <class Icon>
    void iconReached(Icon* icon);
    void addScore(int points, kpx_Obj* at, bool fixedPoints);
    struct ScoreLabel {
        engine::RefPtr<engine::LabelAtlas> label;  // a child while it rises, then gone until reused
        engine::RefPtr<engine::Sequence> rise;     // rises, fades, takes the label off
        unsigned seenGone = 0;                     // the frame (+ 1) it was first seen gone
    };
    ScoreLabel& scoreLabel(const std::string& text);
    double progressPercent() const;
    void updateStars(double percent, bool fixedPoints);

    void showCounter(int value);
    void refreshCounter();
    void pulseCounter(float seconds);
    void scheduleStateCheck(float interval);
    void resumeAfterContinue();
    bool anySpecialLeft() const;
    void setOffSpecial(kpx_Obj* obj);
    void addScreen(engine::Node* screen, int tag, int zOrder);
    void onPauseButton();

    engine::ui::Widget* m_panel = nullptr;             // "Panel_game_UI", in the touch group
    engine::ui::LabelAtlas* m_levelLabel = nullptr;    // "AtlasLabel_gameLevel"
    engine::ui::LabelAtlas* m_scoreLabel = nullptr;    // "AtlasLabel_score"
    engine::ui::LabelAtlas* m_counterLabel = nullptr;  // "AtlasLabel_move"
    engine::ui::LabelAtlas* m_scoreGoalLabel = nullptr;  // "AtlasLabel_28"
    engine::Sprite* m_scoreGoalTick = nullptr;           // child of m_goalBox once the score goal is met
    engine::ui::LoadingBar* m_starBar = nullptr;       // "ProgressBar_Fraction_1"
    engine::ui::Widget* m_starIcons[3] = {};           // "game_1star" .. "game_3star"
    engine::ui::Widget* m_starMarks[3] = {};           // "game_1star_2" .. "game_3star_2"
    engine::Vec2 m_counterPos;  // "AtlasLabel_move" in this layer's space
    static bool isGoalMet(const kpx_Grid* icon);
    bool recovers(const kpx_Grid* grid) const;
    template <class Visit>
    bool anyTile(Visit visit) const;
    // The last walk of the tiles that put none back: its stamp (0: none) and goals met.
    uint64_t m_quietTileStamp = 0;
    uint64_t m_quietTileGoals = 0;
    static bool s_verifyQuietTileWalks;
    static kpx_SkipCheck s_quietTileWalks;
    std::vector<ScoreLabel> m_scoreLabels;  // every score label made
};
