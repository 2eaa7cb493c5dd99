#pragma once
// The tutorial driver: which levels have a scripted tutorial ("kpxTutorialLevelID" of
// "kpx_Doc_JSON/tutorial.json", read by the first getInstance()).
// One instance per process from getInstance(); deleted at application teardown, after which the
// accessor reads the file again. A missing or malformed file gives no tutorial levels (logged).
// Render thread only.

#include <vector>

class kpx_TutorialManager {
public:
    static kpx_TutorialManager* getInstance();
    ~kpx_TutorialManager();
    kpx_TutorialManager(const kpx_TutorialManager&) = delete;
    kpx_TutorialManager& operator=(const kpx_TutorialManager&) = delete;

    void Init();
    bool isHasToutorial(int level) const;

private:
    kpx_TutorialManager() = default;
    static kpx_TutorialManager* sInstance;

    std::vector<int> m_tutorialLevels;  // in file order
};
