// Balancing runs as `kpx simulate` plays them, in one process: each shipped level from 1 to 15
// that exists, straight into the level, seeds 1 to 4, by each bot. Counter runs_per_s: the runs
// one worker plays per wall-clock second (the budget: 99 levels x 100 runs within 60 s with 2
// workers, about 83 runs per second each).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bot/LevelRun.h"
#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

namespace {

std::filesystem::path shippedResources() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources";
}

void BM_BalancingRunsStraightIntoTheLevel(benchmark::State& state) {
    engine::FileUtils::instance().setSearchPaths({shippedResources().string(), KPX_GENERATED_RESOURCES});
    const engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    std::vector<int> levels;
    for (int level = 1; level <= 15; ++level)
        if (std::filesystem::exists(shippedResources() / "kpx_guanqia" / (std::to_string(level) + ".json")))
            levels.push_back(level);
    const auto strategy = static_cast<kpxbot::Strategy>(state.range(0));
    long runs = 0;
    for (auto _ : state) {
        for (long seed = 1; seed <= 4; ++seed) {
            for (int level : levels) {
                kpxbot::LevelRunOptions options;
                options.level = level;
                options.seed = seed;
                options.strategy = strategy;
                benchmark::DoNotOptimize(kpxbot::playLevel(options).score);
                ++runs;
            }
        }
    }
    engine::setLogSink(previous);
    state.SetLabel(kpxbot::strategyName(strategy));
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalancingRunsStraightIntoTheLevel)
    ->Arg(static_cast<int>(kpxbot::Strategy::Random))
    ->Arg(static_cast<int>(kpxbot::Strategy::Greedy))
    ->Arg(static_cast<int>(kpxbot::Strategy::Lookahead))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
