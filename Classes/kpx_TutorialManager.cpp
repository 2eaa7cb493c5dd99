#include "kpx_TutorialManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Json.h"

kpx_TutorialManager* kpx_TutorialManager::sInstance = nullptr;

kpx_TutorialManager* kpx_TutorialManager::getInstance() {
    if (!sInstance) {
        sInstance = new kpx_TutorialManager();
        sInstance->Init();
    }
    return sInstance;
}

kpx_TutorialManager::~kpx_TutorialManager() {
    if (sInstance == this) sInstance = nullptr;
}

void kpx_TutorialManager::Init() {
    static const char kFile[] = "kpx_Doc_JSON/tutorial.json";
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string text = files.getStringFromFile(files.fullPathForFilename(kFile));
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJson(text, doc, error) || !doc.IsObject()) {
        engine::log("kpx_TutorialManager: %s is not a tutorial configuration; no level has a tutorial", kFile);
        return;
    }
    auto levels = doc.FindMember("kpxTutorialLevelID");
    if (levels == doc.MemberEnd() || !levels->value.IsArray()) return;
    for (const auto& level : levels->value.GetArray())
        if (level.IsInt()) m_tutorialLevels.push_back(level.GetInt());
}

bool kpx_TutorialManager::isHasToutorial(int level) const {
    return std::find(m_tutorialLevels.begin(), m_tutorialLevels.end(), level) != m_tutorialLevels.end();
}

namespace {
// The parsed object of `file`, or false (and a log line) when it is missing or not an object.
bool parseObject(const char* file, rapidjson::Document& doc) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string text = files.getStringFromFile(files.fullPathForFilename(file));
    std::string error;
    if (engine::parseJson(text, doc, error) && doc.IsObject()) return true;
    engine::log("kpx_TutorialManager: %s is not a tutorial file", file);
    return false;
}
}  // namespace

void kpx_TutorialManager::InitTutorialData(int level) {
    if (!isHasToutorial(level)) {
        setIsTutorial(false);
        m_pauseAllowed = true;
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "kpx_Doc_JSON/tutorial_%04d.json", level);
    if (!parseObject(name, m_levelDoc)) {
        setIsTutorial(false);
        m_pauseAllowed = true;
        return;
    }
    m_pauseAllowed = false;
    setIsTutorial(true);
    setTutorialLevel(level);
}

void kpx_TutorialManager::startTutorial() {
    m_stepIndex = 0;
    setIsContinueTutorial(false);
    if (getIsTutorial()) doTutorial();
}
