// The teaching order of the shipped levels (Checker.h).
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "Checker.h"
#include "Json.h"
#include "LevelKinds.h"
#include "engine/core/Log.h"
#include "kpx_LevelData.h"

namespace kpxcheck {
namespace {

namespace fs = std::filesystem;

// Where in a level file a kind shows, for the problem's field.
std::string fieldOf(const std::string& kind) {
    // The part before the colon decides, so "limit:time" points to Objective.levelTpye; pieces,
    // tiles and overlays fall through to "board".
    const std::string category = kind.substr(0, kind.find(':'));
    if (category == "goal") return "Objective.targetType";
    if (category == "limit") return "Objective.levelTpye";
    if (category == "mode") return "removeType";
    if (category == "action") return "ActionChance";
    return "board";
}

// The levels whose tutorial runs (listed in the configuration), with what their files teach;
// a file that cannot be read teaches nothing (its own check reports it).
std::map<long, std::vector<std::string>> tutorialsTeaching(const fs::path& json) {
    std::map<long, std::vector<std::string>> teaching;
    // Takes the messages that the JSON helpers need a place for; it is dropped on return.
    Problems ignored("");
    rapidjson::Document config;
    if (!parseObjectFile((json / "tutorial.json").string(), config, ignored)) return teaching;
    const Value* levels = arrayMember(config, "", "kpxTutorialLevelID", ignored);
    // A null levels ends the loop at once, which leaves the map empty.
    for (rapidjson::SizeType i = 0; levels && i < levels->Size(); ++i) {
        if (!(*levels)[i].IsInt()) continue;
        char name[32];
        // Pads the number to four digits, so level 7 looks for tutorial_0007.json.
        std::snprintf(name, sizeof name, "tutorial_%04d.json", (*levels)[i].GetInt());
        rapidjson::Document tutorial;
        if (!fs::is_regular_file(json / name) || !parseObjectFile((json / name).string(), tutorial, ignored)) continue;
        // The entry is made even when the file has no "teaches" list. checkTeachingOrder relies on
        // that to tell a tutorial that leaves a kind out from a level with no tutorial.
        std::vector<std::string>& names = teaching[(*levels)[i].GetInt()];
        if (const Value* teaches = arrayMember(tutorial, "", "teaches", ignored, false))
            for (const Value& taught : teaches->GetArray())
                if (taught.IsString()) names.push_back(taught.GetString());
    }
    return teaching;
}

}  // namespace

std::vector<Problem> checkTeachingOrder(const std::string& resources) {
    const fs::path json = fs::path(resources) / "kpx_Doc_JSON";
    const std::map<long, std::vector<std::string>> teaching = tutorialsTeaching(json);
    std::vector<Problem> found;
    // Grows from level to level, so the order in which levelFiles returns the paths decides which
    // level counts as the first with a kind.
    std::set<std::string> seen;
    bool first = true;
    for (const std::string& path : levelFiles(resources)) {
        // The file name must start with a number, as "0012.json" gives 12; std::stol throws on a
        // name without one.
        const long number = std::stol(fs::path(path).stem().string());
        Problems problems(path);
        std::string refusal;
        {
            engine::LogCapture quiet;
            // A level that does not load is passed over: its kinds do not enter seen, and first
            // stays as it was, so the next level that loads may still count as the first.
            if (!kpx_LevelData::getInstance()->LoadLevelFile(fs::absolute(path).string(), &refusal)) continue;
        }
        const auto it = teaching.find(number);
        const std::set<std::string> taught =
            it == teaching.end() ? std::set<std::string>() : std::set<std::string>(it->second.begin(), it->second.end());
        const std::set<std::string> kinds = kindsOf(*kpx_LevelData::getInstance());
        char tutorial[32];
        std::snprintf(tutorial, sizeof tutorial, "tutorial_%04ld.json", number);
        // Counts what is new on this level, both the kinds read from the file and the taught
        // specials and boosters that the file cannot show.
        int brought = 0;
        for (const std::string& kind : kinds) {
            if (seen.count(kind)) continue;
            // Counted before the taught test, so a new kind adds to the total whether or not the
            // tutorial explains it. A new overlay, a new tile and a newly taught "booster:bar"
            // make 3, which is above the limit of two.
            ++brought;
            if (taught.count(kind)) continue;
            problems.error(fieldOf(kind), "first level with " + kind + ", and " +
                                              (it == teaching.end() ? std::string("it has no tutorial (") + tutorial +
                                                                          " listed in tutorial.json)"
                                                                    : std::string(tutorial) + " does not name it in \"teaches\""));
        }
        for (const std::string& name : taught) {
            if (!isReadFromLevels(name)) {
                // Adds 1 for a name not seen before and 0 for a repeat.
                brought += !seen.count(name);
            } else if (!kinds.count(name) && teachingNameProblem(name).empty()) {
                problems.warning("teaching order", std::string(tutorial) + " teaches " + name + ", which the level does not have");
            }
        }
        // The first level lays the ground: fruit, a swap, a goal and a limit come together.
        if (!first && brought > 2)
            problems.warning("teaching order", "brings " + std::to_string(brought) +
                                                   " new things at once; a level should bring one, or two taught together");
        // Done after the checks, or nothing on this level would look new. Kinds that were reported
        // go in as well, so a missing tutorial is an error once and not on later levels.
        seen.insert(kinds.begin(), kinds.end());
        seen.insert(taught.begin(), taught.end());
        first = false;
        found.insert(found.end(), problems.list().begin(), problems.list().end());
    }
    return found;
}

}  // namespace kpxcheck
