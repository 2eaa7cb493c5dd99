#pragma once
// The tutorial driver: which levels have a scripted tutorial ("kpxTutorialLevelID" of
// "kpx_Doc_JSON/tutorial.json", read by the first getInstance()), the tutorial of the level being
// played ("kpx_Doc_JSON/tutorial_%04d.json", read by InitTutorialData), and its steps in order:
// - a board step dims the board except for the cells marked '0' and '1', disables every piece but
//   the two '1' ones, shows a finger moving between them and a hint panel (text and two small
//   pictures) on the mask layer, with a skip button; it ends when the player has moved and the
//   board has come to rest (the swap mode's update calls doTutorial then);
// - a tap step puts a kpx_OverlayLayer (tag 999) on the game scene, which calls doTutorial once
//   its pages have been tapped through.
// While a tutorial runs the game refuses the pause, the boosters and the idle hint; the skip
// button or the step after the last one ends it, and play goes on as in any level.
//
// One instance per process from getInstance(); deleted at application teardown, after which the
// accessor reads the configuration again. A missing or malformed configuration gives no tutorial
// levels (logged); a listed level whose own file is missing or malformed plays without a tutorial.
// The game scene is not owned; the scene sets it when play starts and clears it when it leaves.
// The mask layer is a child of the game scene, held weakly; the finger (tag kFingerTag) is a child
// of the game scene too. Screen areas of the counters and the goal panel are HUD coordinates,
// which are the board's and the game scene's (all three layers sit at the origin).
// Render thread only.
//
// Index: set-up; steps; board steps; tap-step areas.

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "kpx_Property.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class kpx_Atlas;
class kpx_Scene;

class kpx_TutorialManager {
    KPX_PROPERTY(bool, IsTutorial)          // the current level has a tutorial
    KPX_PROPERTY(int, TutorialLevel)        // the level whose tutorial file is loaded
    KPX_PROPERTY(kpx_Scene*, gameScene)     // the running game scene, not owned
    KPX_PROPERTY(bool, IsContinueTutorial)  // the player has moved since the step was shown
    KPX_PROPERTY(engine::Rect, TargetAreaRect)
    KPX_PROPERTY(engine::Rect, MoveAreaRect)
    KPX_PROPERTY(engine::Rect, TimeAreaRect)
    KPX_PROPERTY(bool, IsTimeToTutorial)    // the board is at rest: the next step may start

public:
    static constexpr int kMaskZOrder = 20000;
    static constexpr int kRaisedTileZOrder = 20000;
    static constexpr int kRaisedObjZOrder = 20001;
    static constexpr int kRaisedSubjoinZOrder = 20002;
    static constexpr int kFingerZOrder = 20005;
    static constexpr int kFingerTag = 1234567;
    static constexpr int kHintPanelTag = 123;
    static constexpr int kSkipZOrder = 100;
    static constexpr int kOverlayZOrder = 2000;
    static constexpr int kOverlayTag = 999;  // kpx_Scene::kTutorialOverlayTag
    static constexpr unsigned char kDimOpacity = 150;
    // Names of what a player sees of a tutorial, for tools that look at the screen.
    static constexpr char kMaskName[] = "tutorial_mask";
    static constexpr char kSkipName[] = "tutorial_skip";
    static constexpr char kFingerName[] = "tutorial_finger";

    static kpx_TutorialManager* getInstance();
    virtual ~kpx_TutorialManager();
    kpx_TutorialManager(const kpx_TutorialManager&) = delete;
    kpx_TutorialManager& operator=(const kpx_TutorialManager&) = delete;

    // ---- set-up ----
    void Init();
    bool isHasToutorial(int level) const;
    // Reads "kpx_Doc_JSON/tutorial_%04d.json" of `level` into `doc`; false (logged) when it is
    // missing or no JSON object.
    static bool loadLevelFile(int level, rapidjson::Document& doc);
    // Loads the tutorial of `level`; a level without one (or with an unusable file) plays
    // without: IsTutorial false and pausing allowed.
    void InitTutorialData(int level);
    // From the first step: nothing shown yet, no move made.
    void startTutorial();

    // ---- steps ----
    // Shows the next step, or ends the tutorial after the last one.
    void doTutorial();
    void endTutorial();
    // No tutorial runs now: the level has none, or no tap overlay is up and no board step shows.
    bool isTutorialEnd() const;
    // Pausing is allowed (the level's tutorial is over, or it has none).
    bool isPauseTrue() const { return m_pauseAllowed; }
    // The skip button: ends the tutorial at once and gives every piece back.
    void skipTutorial(engine::Ref* sender);
    bool getTapLayerShown() const { return m_tapLayerShown; }
    void setTapLayerShown(bool shown) { m_tapLayerShown = shown; }
    int getStepIndex() const { return m_stepIndex; }
    int getStepCount() const;
    // `words` broken into lines that fit `width` at `fontSize` (tutorial labels).
    static std::string fitText(const std::string& words, float width, float fontSize);

    // ---- board steps ----
    // Every tile, piece and overlay back to its z-order, every piece enabled, the mask emptied.
    void resetTutorialSetting();
    // While the board moves after the step's swap: finger and hint go, tiles back to z-order 0.
    void resetGridsZOrder();
    // With verifying on (tests), a pass left out because the tiles are in place is also run:
    // it must leave the board's children as they were.
    static void setVerifySkippedReorders(bool on) {
        s_verifySkippedReorders = on;
        s_skippedReorders = kpx_SkipCheck{};
    }
    static const kpx_SkipCheck& skippedReorderChecks() { return s_skippedReorders; }
    void removeFinger();
    void showFinger(engine::Vec2 from, engine::Vec2 to);
    void doDisableGameObj(const rapidjson::Value& step);
    void doHideOverLay(const rapidjson::Value& step);
    void showTutorialPic(const rapidjson::Value& hintOverlay);
    // One picture grid of `rows` x `columns` cells fitting width x height.
    engine::Node* initTutorialPic(const rapidjson::Value& bottom, const rapidjson::Value& middle,
                                  const rapidjson::Value& top, int rows, int columns, float width, float height);
    // A new sprite of the configuration's picture for `key`; null for none.
    engine::Sprite* getPic(char key) const;
    engine::Layer* getMaskLayer() const { return m_maskLayer.get(); }

    // ---- tap-step areas (board coordinates; an empty rectangle when there is no such piece) ----
    engine::Rect getTutorialBombPos() const;
    engine::Rect getTutorialClockPos() const;
    engine::Rect getTutorialGridPos(int row, int col) const;
    // The booster bar, where the level has one.
    engine::Rect getTutorialBoosterPos() const;

private:
    kpx_TutorialManager() = default;
    static kpx_TutorialManager* sInstance;

    kpx_Atlas* board() const;
    // Every tile to kGridZOrder, in cell order.
    static void lowerTiles(kpx_Atlas& atlas);
    // lowerTiles would leave the board's children in the order they are in.
    static bool tilesInBoardOrder(const kpx_Atlas& atlas);
    const rapidjson::Value* stepAt(int n) const;  // 1-based; null outside the steps
    static bool isBoardStep(const rapidjson::Value* step);
    engine::Rect actionPiecePos(int actionType) const;
    // A number or string member of the configuration.
    float configNumber(const char* key, float fallback) const;
    std::string configString(const char* key) const;

    int m_stepIndex = 0;  // 1-based number of the step last started; 0 before the first
    bool m_pauseAllowed = false;
    engine::WeakRef<engine::Layer> m_maskLayer;  // child of the game scene
    bool m_stepActive = false;                   // a board step is showing
    rapidjson::Document m_levelDoc;
    rapidjson::Document m_configDoc;
    bool m_tapLayerShown = false;
    std::vector<int> m_tutorialLevels;  // in file order
    static inline bool s_verifySkippedReorders = false;
    static inline kpx_SkipCheck s_skippedReorders;
};
