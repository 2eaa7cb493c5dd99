#include "Checker.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"

namespace kpxcheck {
namespace {

namespace fs = std::filesystem;

const std::regex& tutorialName() {
    static const std::regex name("tutorial_([0-9]{4})\\.json");
    return name;
}

const std::regex& levelName() {
    static const std::regex name("([1-9][0-9]*)\\.json");
    return name;
}

// The files of `dir` whose names match `pattern`, by the number in their names.
std::vector<std::string> numberedFiles(const fs::path& dir, const std::regex& pattern) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, pattern)) found.emplace_back(std::stol(match[1]), entry.path().string());
    }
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
    std::smatch match;
    const std::string name = fs::path(path).filename().string();
    if (std::regex_match(name, match, tutorialName())) {
        const fs::path level = fs::path(path).parent_path().parent_path() / "kpx_guanqia" /
                               (std::to_string(std::stol(match[1])) + ".json");
        checkTutorial(path, level.string(), problems);
    } else if (name == "tutorial.json") {
        checkTutorialConfig(path, problems);
    } else {
        checkLevel(path, problems);
    }
    return problems.list();
}

std::vector<std::string> shippedFiles(const std::string& resources) {
    std::vector<std::string> files = numberedFiles(fs::path(resources) / "kpx_guanqia", levelName());
    const fs::path config = fs::path(resources) / "kpx_Doc_JSON" / "tutorial.json";
    if (fs::is_regular_file(config)) files.push_back(config.string());
    for (const std::string& tutorial : numberedFiles(fs::path(resources) / "kpx_Doc_JSON", tutorialName()))
        files.push_back(tutorial);
    return files;
}

}  // namespace kpxcheck
