// Game logic per frame on a 9 x 9 board in a cascade: the shipped tables, animations, HUD layout
// and generated pictures, the game scene's update (the board: gravity, the match engine, the animation pool; the
// HUD: score labels, stars and counters of every removal), actions and armatures, with drawing
// off. Whenever the board comes to rest a row blast goes off, so every frame belongs to a
// cascade: removals, falls and refills, scans. Measuring starts once the opening panel has gone;
// the level's goal is out of reach, so it never ends. Reports the median, the 90th percentile and
// the worst frame, and the allocations of 600 quiet frames once the last cascade has settled. A
// second benchmark times drawing those frames (list and cairo rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "AllocationCount.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/FrameCapture.h"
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

// The level on a running game scene, the opening panel gone; cleans up after itself.
class CascadeBoard {
public:
    CascadeBoard()
        : m_scratch(std::filesystem::temp_directory_path() / ("kpx-cascade-bench-" + std::to_string(::getpid()))),
          m_previous(engine::FileUtils::instance().searchPaths()) {
        writeLevel(m_scratch);
        engine::FileUtils::instance().setSearchPaths(
            {m_scratch.string(), shippedResources().string(), KPX_GENERATED_RESOURCES});
        kpx_GridData::SharedGridData()->initData();
        kpx_ObjData::SharedGameObjData()->initData();
        kpx_SubjoinData::SharedGameSubjoinData()->initData();
        kpx_ActionData::SharedActionData()->initData();
        kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
        kpx_UserData::sharedUserData()->CurrentLevel = kLevel;

        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        m_game = kpx_Scene::create();
        scene->addChild(m_game);
        kpx_Scene* game = m_game;
        m_started = m_host.runUntil(
            [game] { return !game->getHUD()->getChildByTag(kpx_GameLayer::kTargetPanelTag); }, 600);
        m_host.runFrames(2);
    }
    ~CascadeBoard() {
        m_game->removeFromParent();
        m_host.step();
        engine::FileUtils::instance().setSearchPaths(m_previous);
        std::filesystem::remove_all(m_scratch);
    }
    bool started() const { return m_started; }
    engine::HeadlessHost& host() { return m_host; }

    // Whenever the board has come to rest a row blast goes off, so every frame is a cascade's.
    void keepCascading() {
        kpx_Atlas* atlas = m_game->getBoard();
        if (!isQuiet(atlas)) return;
        static_cast<kpx_MoveMode*>(atlas->getLogic())->ExplodeObjH(m_blasts % 9, 4);
        ++m_blasts;
    }
    int blasts() const { return m_blasts; }
    kpx_Atlas* atlas() const { return m_game->getBoard(); }

private:
    engine::HeadlessHost m_host;
    std::filesystem::path m_scratch;
    std::vector<std::string> m_previous;
    kpx_Scene* m_game = nullptr;
    bool m_started = false;
    int m_blasts = 0;
};

void reportTimes(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["worst_us"] = micros.back();
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CascadeFrameOnANineByNineBoard(benchmark::State& state) {
    CascadeBoard board;
    if (!board.started()) state.SkipWithError("the opening panel never left");
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        board.keepCascading();
        const double seconds = secondsOf([&board] { board.host().step(); });
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    // For the fastest of several processes per frame (scripts/cascade-fastest.sh): every frame's
    // time in frame order, one a line.
    if (const char* path = std::getenv("KPX_CASCADE_FRAMES")) {
        std::ofstream out(path);
        for (double us : micros) out << us << '\n';
    }
    reportTimes(state, micros);
    state.counters["blasts"] = board.blasts();

    // Quiet frames: once the last cascade has settled (its last removal animations ended), ten
    // seconds without a blast, two hints among them.
    kpx_Atlas* atlas = board.atlas();
    board.host().runUntil([atlas] { return isQuiet(atlas); }, 600);
    board.host().runFrames(120);
    constexpr int kQuietFrames = 600;
    uint64_t allocations = 0;
    int allocatingFrames = 0;
    for (int frame = 0; frame < kQuietFrames; ++frame) {
        const uint64_t before = kpxbench::allocations();
        board.host().step();
        const uint64_t made = kpxbench::allocations() - before;
        allocations += made;
        allocatingFrames += made > 0;
    }
    state.counters["quiet_allocs_per_frame"] = static_cast<double>(allocations) / kQuietFrames;
    state.counters["quiet_frames_allocating"] = allocatingFrames;
}

// Drawing a cascade frame of the game screen (720 x 1280): the draw list built from the scene and
// rendered by the cairo renderer, as a window host does every frame; the game's update is not timed.
// Reports the memory the renderer keeps between frames (resampled copies, snapshot, clip layers).
void BM_RenderCascadeFrame(benchmark::State& state) {
    CascadeBoard board;
    if (!board.started()) state.SkipWithError("the opening panel never left");
    engine::FrameCapture capture;
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        board.keepCascading();
        board.host().step();
        const double seconds = secondsOf([&capture] {
            capture.drawNow();
            benchmark::DoNotOptimize(capture.frame().width());
        });
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    reportTimes(state, micros);
    // What the renderer keeps between frames to draw them faster.
    const engine::CairoRenderer::Memories kept = capture.frame().memories();
    state.counters["kept_MB"] = static_cast<double>(kept.bytes()) / (1 << 20);
    state.counters["resampled_MB"] = static_cast<double>(kept.resampledBytes) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_CascadeFrameOnANineByNineBoard)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCascadeFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
