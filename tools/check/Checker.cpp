/*
 * Chooses which content files to check and which check each one gets. Both listings go through
 * numberedFiles, which keeps the names numberIn accepts and orders them by number. checkFile sorts
 * a path into tutorial, configuration or level by its file name alone and hands back the problems
 * collected on the way. loadTables fills the game's shared tables.
 */
#include "Checker.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"

namespace kpxcheck {
namespace {

namespace fs = std::filesystem;

// The number N of a name "<prefix>N.json" whose N has `digits` digits (any count when 0) and,
// when `digits` is 0, no leading zero; -1 for any other name.
long numberIn(const std::string& name, const std::string& prefix, size_t digits) {
    const std::string suffix = ".json";
    // The strict size test leaves at least one character between prefix and suffix, so number[0]
    // below exists; ".json" alone gives -1.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    // The condition reads as digits ? wrong length : (leading zero or too long). So "12.json"
    // gives 12 and "012.json" gives -1, while "tutorial_0012.json" gives 12 and "tutorial_12.json"
    // gives -1. Nine digits at most keep std::stol within a 32-bit long.
    if (digits ? number.size() != digits : number[0] == '0' || number.size() > 9) return -1;
    return std::stol(number);
}

long tutorialNumber(const std::string& name) { return numberIn(name, "tutorial_", 4); }
long levelNumber(const std::string& name) { return numberIn(name, "", 0); }

// The files of `dir` with a number in their names (`numberOf` >= 0), by that number.
std::vector<std::string> numberedFiles(const fs::path& dir, long (*numberOf)(const std::string&)) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened yields an empty list instead
    // of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        const long number = numberOf(entry.path().filename().string());
        if (number >= 0) found.emplace_back(number, entry.path().string());
    }
    // Pairs compare by number first, which puts 2.json before 10.json; sorting the paths as text
    // would reverse them.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& [number, path] : found) paths.push_back(path);
    return paths;
}

}  // namespace

void loadTables() {
    kpx_GridData::SharedGridData()->initData();
    kpx_ObjData::SharedGameObjData()->initData();
    kpx_SubjoinData::SharedGameSubjoinData()->initData();
    kpx_ActionData::SharedActionData()->initData();
    kpx_UINameUtil::sharedUINameUtil()->initData();
}

std::vector<Problem> checkFile(const std::string& path) {
    Problems problems(path);
    const std::string name = fs::path(path).filename().string();
    if (const long number = tutorialNumber(name); number >= 0) {
        // Two steps up from the file is the folder that holds both content folders, and to_string
        // drops the zero padding: "res/kpx_Doc_JSON/tutorial_0012.json" leads to
        // "res/kpx_guanqia/12.json".
        const fs::path level =
            fs::path(path).parent_path().parent_path() / "kpx_guanqia" / (std::to_string(number) + ".json");
        checkTutorial(path, level.string(), problems);
    } else if (name == "tutorial.json") {
        checkTutorialConfig(path, problems);
    } else {
        checkLevel(path, problems);
    }
    return problems.list();
}

std::vector<std::string> levelFiles(const std::string& resources) {
    return numberedFiles(fs::path(resources) / "kpx_guanqia", levelNumber);
}

std::vector<std::string> shippedFiles(const std::string& resources) {
    std::vector<std::string> files = levelFiles(resources);
    const fs::path config = fs::path(resources) / "kpx_Doc_JSON" / "tutorial.json";
    if (fs::is_regular_file(config)) files.push_back(config.string());
    // "tutorial.json" lacks the underscore of the numbered prefix, so the configuration added
    // above is not listed a second time here.
    for (const std::string& tutorial : numberedFiles(fs::path(resources) / "kpx_Doc_JSON", tutorialNumber))
        files.push_back(tutorial);
    return files;
}

}  // namespace kpxcheck
