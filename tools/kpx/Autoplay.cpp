// kpx autoplay: the bot plays a run of levels headless through the game's screens, one run per
// seed, and reports every attempt.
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

void printLine(long seed, const kpxbot::LevelReport& level) {
    std::printf("level=%d attempt=%d seed=%ld result=%s screen=%s score=%d stars=%d moves=%d continues=%d "
                "game_seconds=%.2f frames=%llu wall_ms=%.1f\n",
                level.level, level.attempt, seed, kpxbot::resultName(level.result),
                level.screen.empty() ? "none" : level.screen.c_str(), level.score, level.stars, level.moves,
                level.continues, level.gameSeconds, static_cast<unsigned long long>(level.frames),
                level.wallMilliseconds);
}

void printJson(long seed, const kpxbot::LevelReport& level) {
    std::string path;
    for (const std::string& screen : level.path) path += (path.empty() ? "\"" : ", \"") + screen + "\"";
    std::printf("{\"level\": %d, \"attempt\": %d, \"seed\": %ld, \"result\": \"%s\", \"screen\": \"%s\", "
                "\"score\": %d, \"stars\": %d, \"moves\": %d, \"continues\": %d, \"gameSeconds\": %.2f, "
                "\"frames\": %llu, \"wallMilliseconds\": %.1f, \"path\": [%s]}\n",
                level.level, level.attempt, seed, kpxbot::resultName(level.result), level.screen.c_str(), level.score,
                level.stars, level.moves, level.continues, level.gameSeconds,
                static_cast<unsigned long long>(level.frames), level.wallMilliseconds, path.c_str());
}

bool writeReplayFile(const std::string& path, const kpxbot::Recording& recording) {
    std::ofstream out(path);
    kpxbot::writeRecording(out, recording);
    out.close();
    if (out) return true;
    std::fprintf(stderr, "kpx autoplay: cannot write the replay file '%s'\n", path.c_str());
    return false;
}

bool refuse(const char* message, const std::string& given = "") {
    std::fprintf(stderr, "kpx autoplay: %s%s%s%s\n", message, given.empty() ? "" : ", got '", given.c_str(),
                 given.empty() ? "" : "'");
    return false;
}

// --levels A-B (or A): two level numbers, A <= B.
bool parseLevels(const std::string& text, long& from, long& to) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parseWholeNumber(text, kLevelNumbers, from)) return false;
        to = from;
        return true;
    }
    return parseWholeNumber(text.substr(0, dash), kLevelNumbers, from) &&
           parseWholeNumber(text.substr(dash + 1), kLevelNumbers, to) && from <= to;
}

// --level N, or --levels A-B (or A): levels that all have a file, in increasing order.
bool levelRange(const Options& options, int& first, int& last) {
    if (options.has("level") && options.has("levels")) return refuse("--level and --levels exclude each other");
    if (!options.has("levels")) {
        if (!levelOption("autoplay", options, first)) return false;
        last = first;
        return true;
    }
    const std::string text = options.get("levels");
    long from = 0, to = 0;
    if (!parseLevels(text, from, to)) return refuse("--levels wants A-B with level numbers A <= B", text);
    for (long level = from; level <= to; ++level)
        if (!levelExists("autoplay", level, std::to_string(level))) return false;
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    return true;
}

bool runOptions(const Options& options, kpxbot::AutoplayOptions& autoplay) {
    if (!levelRange(options, autoplay.session.level, autoplay.lastLevel)) return false;
    if (!sizeOption(options, "device", autoplay.session.frameSize)) return false;
    const std::string then = options.get("then", "next");
    if (then == "next" || then == "retry") {
        autoplay.then = kpxbot::Then::PlayOn;
    } else if (then == "menu") {
        autoplay.then = kpxbot::Then::Menu;
    } else {
        return refuse("--then wants next, retry or menu", then);
    }
    if (options.has("continue")) {
        const std::string by = options.get("continue");
        if (by == "coins") {
            autoplay.continueBy = kpxbot::ContinueBy::Coins;
        } else if (by == "video") {
            autoplay.continueBy = kpxbot::ContinueBy::Video;
        } else {
            return refuse("--continue wants coins or video", by);
        }
    }
    long attempts = 0;
    if (!options.number("attempts", kCounts, autoplay.attempts, attempts)) return false;
    autoplay.attempts = static_cast<int>(attempts);
    autoplay.session.dataDir = options.get("data");
    return true;
}

// --seed S and --runs K: seeds S to S+K-1.
bool seedsOptions(const Options& options, long& seed, long& runs) {
    if (!options.number("seed", kSeeds, 1, seed) || !options.number("runs", kCounts, 1, runs)) return false;
    if (seed > kSeeds.max - (runs - 1))
        return refuse(("--seed and --runs go beyond the last seed, " + std::to_string(kSeeds.max)).c_str());
    return true;
}

// --record FILE (one run only) and --shots DIR (--move-shots adds to it): writable before the run.
bool outputOptions(const Options& options, long runs) {
    if (options.has("record") && (options.get("record").empty() || runs != 1))
        return refuse("--record wants a file name, and a single run");
    if ((options.has("shots") && options.get("shots").empty()) || (options.has("move-shots") && !options.has("shots")))
        return refuse("--shots wants a directory to write to (--move-shots adds to it)");
    return (!options.has("record") || writableFile(options, "record", options.get("record"))) &&
           (!options.has("shots") || writableDirectory(options, "shots", options.get("shots")));
}

}  // namespace

int runAutoplay(const Options& options) {
    useGameSearchPaths(options);
    kpxbot::AutoplayOptions autoplay;
    long seed = 0, runs = 0;
    if (!runOptions(options, autoplay) || !seedsOptions(options, seed, runs) || !outputOptions(options, runs)) return 2;
    const std::string record = options.get("record");
    const std::string shots = options.get("shots");
    autoplay.shotAfterEachMove = options.has("move-shots");

    int exitCode = 0;
    kpxbot::Recording recording;
    for (long run = 0; run < runs; ++run) {
        autoplay.session.seed = seed + run;
        if (!shots.empty())
            autoplay.shotsDir = (std::filesystem::path(shots) / ("seed-" + std::to_string(seed + run))).string();
        const kpxbot::RunReport report = kpxbot::autoplay(autoplay, record.empty() ? nullptr : &recording);
        if (report.cannotStart) {  // and so could no later run
            refuse(report.trouble.c_str());
            return 2;
        }
        for (const kpxbot::LevelReport& level : report.levels) {
            if (options.has("json")) {
                printJson(report.seed, level);
            } else {
                printLine(report.seed, level);
            }
            if (level.result == kpxbot::RunResult::Stuck) exitCode = 1;
        }
        if (!report.trouble.empty()) {
            std::fprintf(stderr, "kpx autoplay: seed %ld: %s\n", report.seed, report.trouble.c_str());
            exitCode = 1;
        }
        if (report.shotFailures > 0) exitCode = 1;
    }
    if (!record.empty() && !writeReplayFile(record, recording)) exitCode = 1;
    return exitCode;
}

}  // namespace kpx
