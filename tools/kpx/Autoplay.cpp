// kpx autoplay: the bot plays a level headless, one run per seed, and reports each run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Startup.h"
#include "Verbs.h"
#include "bot/Autoplay.h"
#include "bot/Replay.h"

namespace kpx {
namespace {

void printLine(const kpxbot::RunReport& run) {
    std::printf("level=%d seed=%ld result=%s screen=%s score=%d stars=%d moves=%d game_seconds=%.2f frames=%llu "
                "wall_ms=%.1f\n",
                run.level, run.seed, kpxbot::resultName(run.result), run.screen.empty() ? "none" : run.screen.c_str(),
                run.score, run.stars, run.moves, run.gameSeconds, static_cast<unsigned long long>(run.frames),
                run.wallMilliseconds);
}

void printJson(const kpxbot::RunReport& run) {
    std::printf("{\"level\": %d, \"seed\": %ld, \"result\": \"%s\", \"screen\": \"%s\", \"score\": %d, \"stars\": %d, "
                "\"moves\": %d, \"gameSeconds\": %.2f, \"frames\": %llu, \"wallMilliseconds\": %.1f}\n",
                run.level, run.seed, kpxbot::resultName(run.result), run.screen.c_str(), run.score, run.stars,
                run.moves, run.gameSeconds, static_cast<unsigned long long>(run.frames), run.wallMilliseconds);
}

bool writeReplayFile(const std::string& path, const kpxbot::Recording& recording) {
    std::ofstream out(path);
    kpxbot::writeRecording(out, recording);
    out.close();
    if (out) return true;
    std::fprintf(stderr, "kpx autoplay: cannot write the replay file '%s'\n", path.c_str());
    return false;
}

}  // namespace

int runAutoplay(const Options& options) {
    useGameSearchPaths(options);
    int level = 0;
    if (!levelOption("autoplay", options, level)) return 2;
    const long seed = options.getLong("seed", 1);
    const long runs = options.getLong("runs", 1);
    if (runs < 1) {
        std::fprintf(stderr, "kpx autoplay: --runs wants a count of 1 or more, got '%s'\n", options.get("runs").c_str());
        return 2;
    }
    const std::string record = options.get("record");
    if (options.has("record") && (record.empty() || runs != 1)) {
        std::fprintf(stderr, "kpx autoplay: --record wants a file name, and a single run\n");
        return 2;
    }
    const std::string shots = options.get("shots");
    if (options.has("shots") && shots.empty()) {
        std::fprintf(stderr, "kpx autoplay: --shots wants a directory to write to\n");
        return 2;
    }

    int exitCode = 0;
    kpxbot::Recording recording;
    for (long run = 0; run < runs; ++run) {
        kpxbot::AutoplayOptions autoplay;
        autoplay.session.level = level;
        autoplay.session.seed = seed + run;
        autoplay.session.dataDir = options.get("data");
        if (!shots.empty()) {
            const std::string folder = "level-" + std::to_string(level) + "-seed-" + std::to_string(seed + run);
            autoplay.shotsDir = (std::filesystem::path(shots) / folder).string();
        }
        const kpxbot::RunReport report = kpxbot::autoplay(autoplay, record.empty() ? nullptr : &recording);
        if (options.has("json")) {
            printJson(report);
        } else {
            printLine(report);
        }
        if (report.result == kpxbot::RunResult::Stuck || report.shotFailures > 0) exitCode = 1;
    }
    if (!record.empty() && !writeReplayFile(record, recording)) exitCode = 1;
    return exitCode;
}

}  // namespace kpx
