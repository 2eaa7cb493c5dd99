// Game logic per frame on a 9 x 9 board in a cascade: the shipped tables, animations, HUD layout
// and generated pictures, the game scene's update (the board: gravity, the match engine, the animation pool; the
// HUD: score labels, stars and counters of every removal), actions and armatures, with drawing
// off. Whenever the board comes to rest a row blast goes off, so every frame belongs to a
// cascade: removals, falls and refills, scans. Measuring starts once the opening panel has gone;
// the level's goal is out of reach, so it never ends. Reports the median and the worst frame, and
// the allocations of 600 quiet frames once the last cascade has settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/FileUtils.h"
#include "kpx_ActionData.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_GridData.h"
#include "kpx_MoveMode.h"
#include "kpx_ObjData.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_SubjoinData.h"
#include "kpx_UserData.h"

namespace {

constexpr int kLevel = 9901;

std::filesystem::path shippedResources() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources";
}

// A 9 x 9 grid of one code, as the level file's rows.
std::string grid(const char* code) {
    std::string row = "[";
    for (int c = 0; c < 9; ++c) row += std::string(c ? ", " : "") + "\"" + code + "\"";
    std::string rows = "[";
    for (int r = 0; r < 9; ++r) rows += (r ? ", " : "") + row + "]";
    return rows + "]";
}

// A 9 x 9 board of random pieces of the six colours, no overlays; 20 moves (none is made) for a
// score no cascade reaches.
void writeLevel(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "kpx_guanqia");
    std::ofstream(dir / "kpx_guanqia" / (std::to_string(kLevel) + ".json"))
        << R"({"board": {"visibleSize": {"width": 9, "height": 9}, "tiles": )" << grid("X") << R"(, "pieces": )"
        << grid("@") << R"(, "subjoin": )" << grid("@")
        << R"(}, "Objective": {"levelTpye": 1, "levelCondition": 20, "targetType": 1, "target": 1000000000},)"
        << R"( "gemSpawnChance": {"A": 20, "B": 20, "C": 20, "D": 20, "E": 20, "F": 20}, "ActionChance": {},)"
        << R"( "levelMasteryScore1": 100000, "levelMasteryScore2": 200000, "levelMasteryScore3": 300000})";
}

bool isQuiet(const kpx_Atlas* atlas) {
    if (atlas->getLogic()->isStalemateMoving()) return false;
    for (int r = 0; r < atlas->getRows(); ++r) {
        for (int c = 0; c < atlas->getCols(); ++c) {
            const kpx_Obj* obj = atlas->getObj(r, c);
            if (!obj || obj->getActionByTag(kpx_RemoveLogic::kMoveTag) || obj->getIsMoveing() ||
                obj->getIsRemoveing() || obj->getIsNeedRemove())
                return false;
        }
    }
    return true;
}

void BM_CascadeFrameOnANineByNineBoard(benchmark::State& state) {
    engine::HeadlessHost host;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kpx-cascade-bench-" + std::to_string(::getpid()));
    writeLevel(scratch);
    const std::vector<std::string> previous = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({scratch.string(), shippedResources().string(), KPX_GENERATED_RESOURCES});
    kpx_GridData::SharedGridData()->initData();
    kpx_ObjData::SharedGameObjData()->initData();
    kpx_SubjoinData::SharedGameSubjoinData()->initData();
    kpx_ActionData::SharedActionData()->initData();
    kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
    kpx_UserData::sharedUserData()->CurrentLevel = kLevel;

    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    kpx_Scene* game = kpx_Scene::create();
    scene->addChild(game);
    kpx_Atlas* atlas = game->getBoard();
    const bool started = host.runUntil(
        [game] { return !game->getHUD()->getChildByTag(kpx_GameLayer::kTargetPanelTag); }, 600);
    host.runFrames(2);
    if (!started) state.SkipWithError("the opening panel never left");

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int blasts = 0;
    for (auto _ : state) {
        if (isQuiet(atlas)) {
            static_cast<kpx_MoveMode*>(atlas->getLogic())->ExplodeObjH(blasts % 9, 4);
            ++blasts;
        }
        const auto start = std::chrono::steady_clock::now();
        host.step();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    // For the fastest of several processes per frame (scripts/cascade-fastest.sh): every frame's
    // time in frame order, one a line.
    if (const char* path = std::getenv("KPX_CASCADE_FRAMES")) {
        std::ofstream out(path);
        for (double us : micros) out << us << '\n';
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["worst_us"] = micros.back();
    }
    state.counters["blasts"] = blasts;

    // Quiet frames: once the last cascade has settled (its last removal animations ended), ten
    // seconds without a blast. The hint's pulse every five seconds allocates its actions.
    host.runUntil([atlas] { return isQuiet(atlas); }, 600);
    host.runFrames(120);
    constexpr int kQuietFrames = 600;
    uint64_t allocations = 0;
    int allocatingFrames = 0;
    for (int frame = 0; frame < kQuietFrames; ++frame) {
        const uint64_t before = kpxbench::allocations();
        host.step();
        const uint64_t made = kpxbench::allocations() - before;
        allocations += made;
        allocatingFrames += made > 0;
    }
    state.counters["quiet_allocs_per_frame"] = static_cast<double>(allocations) / kQuietFrames;
    state.counters["quiet_frames_allocating"] = allocatingFrames;

    game->removeFromParent();
    host.step();
    engine::FileUtils::instance().setSearchPaths(previous);
    std::filesystem::remove_all(scratch);
}

}  // namespace

BENCHMARK(BM_CascadeFrameOnANineByNineBoard)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
