/*
 * Loads animation files into a process-wide store and hands out their armature definitions by
 * name. A file's full path leads to the names it added, and each name to a shared definition;
 * failed paths are kept apart so that they are not read again. Adding, querying and removing
 * resolve the file name the same way, so they meet at the same key.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (m_files.count(path)) return true;
    if (m_failedFiles.count(path)) return false;
    // Stands for the case where the text is empty and the parser is not run.
    std::string error = "missing or empty file";
    std::vector<ArmatureDef> armatures;
    const std::string text = FileUtils::instance().getStringFromFile(path);
    if (text.empty() || !parseAnimationFile(text, armatures, error)) {
        m_failedFiles.insert(path);
        log("Armature: cannot load animation file \"%s\": %s", file.c_str(), error.c_str());
        return false;
    }
    addArmatures(path, std::move(armatures));
    return true;
}

void ArmatureDataManager::addArmatures(const std::string& path, std::vector<ArmatureDef> armatures) {
    // Creates the entry even if every name below is skipped, so the file still counts as loaded.
    std::vector<std::string>& names = m_files[path];
    for (ArmatureDef& def : armatures) {
        if (m_armatures.count(def.name)) {
            log("Armature: \"%s\" defines armature \"%s\" again; the first definition stays", path.c_str(),
                def.name.c_str());
            continue;
        }
        // Lists only names this file really added. If A defines "hero" and B defines "hero" and
        // "cat", B's list holds "cat", and removing B leaves A's "hero" in place.
        names.push_back(def.name);
        m_armatures.emplace(names.back(), std::make_shared<const ArmatureDef>(std::move(def)));
    }
}

bool ArmatureDataManager::isFileLoaded(const std::string& file) const {
    return m_files.count(FileUtils::instance().fullPathForFilename(file)) > 0;
}

const ArmatureDef* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second.get();
}

// Use this to keep a definition beyond a removal or purge; the plain pointer from getArmatureData
// does not hold it alive.
std::shared_ptr<const ArmatureDef> ArmatureDataManager::shareArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    // Comes before the early return, because a failed file has no entry in m_files.
    m_failedFiles.erase(path);
    auto it = m_files.find(path);
    if (it == m_files.end()) return;
    for (const std::string& name : it->second) m_armatures.erase(name);
    m_files.erase(it);
}

void ArmatureDataManager::logMissingOnce(const std::string& key, const std::string& line) {
    if (m_reportedMisses.insert(key).second) log("%s", line.c_str());
}

void ArmatureDataManager::purge() {
    m_files.clear();
    m_failedFiles.clear();
    m_reportedMisses.clear();
    m_armatures.clear();
}

}  // namespace engine
