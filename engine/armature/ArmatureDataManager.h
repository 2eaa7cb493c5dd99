#pragma once
// The store of armature definitions, filled from animation files and read by name.
//
// Each file is loaded at most once: a second add of the same file (resolved through FileUtils, so
// two spellings of one path count as one) does nothing, and a file that failed logs once and adds
// nothing until purge(). Armature names are global: when two files define the same name, the
// first loaded keeps it and the later one is skipped with a log line.
// Armatures share ownership of their definitions, so removing a file or purging never leaves a
// live armature with freed data; it only stops new armatures from finding those names.
// One instance per process through instance(); render thread only; loading is synchronous.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();

    // True when the file's armatures are available (loaded now or earlier).
    bool addArmatureFileInfo(const std::string& file);
    bool isFileLoaded(const std::string& file) const;
    // Null when no loaded file defines the name.
    const ArmatureDef* getArmatureData(const std::string& name) const;
    std::shared_ptr<const ArmatureDef> shareArmatureData(const std::string& name) const;

    // Logs `line` the first time `key` is reported since the last purge(): an armature or movement
    // that is missing logs once, however many pooled armatures ask for it.
    void logMissingOnce(const std::string& key, const std::string& line);

    // Forgets one file's armatures (and its failure, so a fixed file can be added again).
    void removeArmatureFileInfo(const std::string& file);
    // Forgets every file, armature and reported miss.
    void purge();

private:
    ArmatureDataManager() = default;
    void addArmatures(const std::string& path, std::vector<ArmatureDef> armatures);

    std::map<std::string, std::vector<std::string>> m_files;  // full path -> armature names it added
    std::set<std::string> m_failedFiles;                       // full paths
    std::set<std::string> m_reportedMisses;
    std::map<std::string, std::shared_ptr<const ArmatureDef>> m_armatures;
};

}  // namespace engine
