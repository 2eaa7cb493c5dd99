#include "kpx_TutorialManager.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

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
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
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
