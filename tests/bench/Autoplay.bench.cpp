// Headless bot play with drawing off, over the shipped levels 1 to 12 that exist, seeds 1 to 3
// (every iteration plays the same runs): game time per wall-clock second (counter x_real_time),
// start-up included; and the start-up of a run alone: a fresh host, the launch through the
// application delegate and the first frame of the game scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "bot/Session.h"
#include "engine/services/FileUtils.h"

namespace {

std::filesystem::path shippedResources() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources";
}

void useGameSearchPaths() {
    engine::FileUtils::instance().setSearchPaths({shippedResources().string(), KPX_GENERATED_RESOURCES});
}

std::vector<int> shippedLevels() {
    std::vector<int> levels;
    for (int level = 1; level <= 12; ++level)
        if (std::filesystem::exists(shippedResources() / "kpx_guanqia" / (std::to_string(level) + ".json")))
            levels.push_back(level);
    return levels;
}

void BM_BotPlaysShippedLevelsHeadless(benchmark::State& state) {
    useGameSearchPaths();
    const std::vector<int> levels = shippedLevels();
    double gameSeconds = 0;
    int stuck = 0;
    for (auto _ : state) {
        for (long seed = 1; seed <= 3; ++seed) {
            for (int level : levels) {
                kpxbot::AutoplayOptions options;
                options.session.level = level;
                options.session.seed = seed;
                const kpxbot::RunReport run = kpxbot::autoplay(options);
                gameSeconds += run.gameSeconds;
                stuck += run.result == kpxbot::RunResult::Stuck;
            }
        }
    }
    state.counters["runs"] = static_cast<double>(3 * levels.size());
    state.counters["stuck"] = stuck;
    // Game seconds per second of wall-clock time.
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysShippedLevelsHeadless)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_StartUpToTheFirstGameFrame(benchmark::State& state) {
    useGameSearchPaths();
    for (auto _ : state) {
        kpxbot::SessionOptions options;
        options.level = 1;
        auto* session = new kpxbot::LevelSession(options);
        state.PauseTiming();
        benchmark::DoNotOptimize(session->board());
        delete session;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstGameFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
