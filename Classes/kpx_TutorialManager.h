#pragma once
// The tutorial driver: which levels have a scripted tutorial ("kpxTutorialLevelID" of
// "kpx_Doc_JSON/tutorial.json", read by the first getInstance()).
// One instance per process from getInstance(); deleted at application teardown, after which the
// accessor reads the file again. A missing or malformed file gives no tutorial levels (logged).
// The match engine's questions (is the tutorial over, may the next step start) are answered here;
// until tutorial steps are driven, nothing sets IsTutorial, so isTutorialEnd() is true and
// doTutorial() / resetGridsZOrder() do nothing. Render thread only.

#include <vector>

#include "kpx_Property.h"

class kpx_TutorialManager {
    KPX_PROPERTY(bool, IsTutorial)          // the current level has a tutorial
    KPX_PROPERTY(bool, IsContinueTutorial)  // the player has moved since the step was shown
    KPX_PROPERTY(bool, IsTimeToTutorial)    // the board is at rest: the next step may start

public:
    static kpx_TutorialManager* getInstance();
    virtual ~kpx_TutorialManager();
    kpx_TutorialManager(const kpx_TutorialManager&) = delete;
    kpx_TutorialManager& operator=(const kpx_TutorialManager&) = delete;

    void Init();
    bool isHasToutorial(int level) const;
    bool isTutorialEnd() const { return !getIsTutorial(); }
    void doTutorial() {}
    void resetGridsZOrder() {}

private:
    kpx_TutorialManager() = default;
    static kpx_TutorialManager* sInstance;

    std::vector<int> m_tutorialLevels;  // in file order
};
