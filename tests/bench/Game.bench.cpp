// The whole game headless as the bot plays it (drawing off): a fixed set of shipped levels and
// seeds, each a fresh launch through the game's screens. Reports moves and frames per wall-clock
// second and allocations per frame (counted by the binary's operator new, AllocationCount.cpp),
// the launch and the menus included. The same runs as
// `kpx autoplay --level L --seed S` for L in kLevels and S in 1 ... kSeeds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCount.h"
#include "bot/Autoplay.h"
#include "engine/services/FileUtils.h"

namespace {

constexpr int kLevels[] = {1, 3, 5, 7, 9, 11, 13, 15};
constexpr long kSeeds = 3;

void BM_WholeGameMovesPerSecond(benchmark::State& state) {
    const std::filesystem::path resources =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources";
    engine::FileUtils::instance().setSearchPaths({resources.string(), KPX_GENERATED_RESOURCES});
    double moves = 0, frames = 0, allocations = 0;
    int stuck = 0;
    for (auto _ : state) {
        for (int level : kLevels) {
            for (long seed = 1; seed <= kSeeds; ++seed) {
                kpxbot::AutoplayOptions options;
                options.session.level = level;
                options.session.seed = seed;
                const uint64_t before = kpxbench::allocations();
                const kpxbot::RunReport run = kpxbot::autoplay(options);
                allocations += static_cast<double>(kpxbench::allocations() - before);
                frames += static_cast<double>(run.frames);
                for (const kpxbot::LevelReport& attempt : run.levels) moves += attempt.moves;
                stuck += run.result == kpxbot::RunResult::Stuck;
            }
        }
    }
    state.counters["moves_per_s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = frames > 0 ? allocations / frames : 0;
    state.counters["moves_per_run"] = moves / static_cast<double>(state.iterations() * std::size(kLevels) * kSeeds);
    state.counters["stuck"] = stuck;
}
BENCHMARK(BM_WholeGameMovesPerSecond)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
