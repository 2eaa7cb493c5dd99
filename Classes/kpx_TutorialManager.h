#pragma once
// The tutorial driver: which levels have a scripted tutorial ("kpxTutorialLevelID" of
// "kpx_Doc_JSON/tutorial.json", read by the first getInstance()), the tutorial of the level being
// played ("kpx_Doc_JSON/tutorial_%04d.json", read by InitTutorialData) and what the game asks of
// it: may the player pause, is the tutorial over, may the next step start.
// One instance per process from getInstance(); deleted at application teardown, after which the
// accessor reads the file again. A missing or malformed configuration gives no tutorial levels
// (logged); a listed level whose own file is missing or malformed plays without a tutorial.
// The game scene is not owned; the scene sets it when play starts and clears it when it leaves.
// Steps are not driven yet: doTutorial() and resetGridsZOrder() do nothing, so a level with a
// tutorial stays in it (no pause, no hints, no boosters) until steps exist. The screen areas of
// the counters and the goal panel are HUD coordinates. Render thread only.

#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Geometry.h"
#include "kpx_Property.h"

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
    static kpx_TutorialManager* getInstance();
    virtual ~kpx_TutorialManager();
    kpx_TutorialManager(const kpx_TutorialManager&) = delete;
    kpx_TutorialManager& operator=(const kpx_TutorialManager&) = delete;

    void Init();
    bool isHasToutorial(int level) const;
    // Loads the tutorial of `level`; a level without one (or with an unusable file) plays
    // without: IsTutorial false and pausing allowed.
    void InitTutorialData(int level);
    // From the first step: nothing shown yet, no move made.
    void startTutorial();
    bool isTutorialEnd() const { return !getIsTutorial(); }
    // Pausing is allowed (the level's tutorial is over, or it has none).
    bool isPauseTrue() const { return m_pauseAllowed; }
    void doTutorial() {}
    void resetGridsZOrder() {}

private:
    kpx_TutorialManager() = default;
    static kpx_TutorialManager* sInstance;

    int m_stepIndex = 0;  // 1-based number of the step last started; 0 before the first
    bool m_pauseAllowed = false;
    rapidjson::Document m_levelDoc;
    std::vector<int> m_tutorialLevels;  // in file order
};
