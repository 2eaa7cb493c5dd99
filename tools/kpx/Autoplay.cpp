// kpx autoplay: the bot plays a run of levels headless through the game's screens, one run per
// seed, and reports every attempt.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Startup.h"
#include "Verbs.h"
#include "bot/Autoplay.h"
#include "bot/Boosters.h"
#include "bot/Replay.h"

namespace kpx {
namespace {

// "a,b,c,d" of four counts, by booster kind.
std::string fourCounts(const int (&counts)[4], const char* separator) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? separator : "") + std::to_string(counts[i]);
    return text;
}

std::string boosterJson(const int (&counts)[4]) {
    std::string text;
    for (int kind = 1; kind <= 4; ++kind)
        text += std::string(kind > 1 ? ", " : "") + "\"" + kpxbot::boosterName(kind) + "\": " +
                std::to_string(counts[kind - 1]);
    return "{" + text + "}";
}

void printLine(long seed, const kpxbot::LevelReport& level) {
    std::printf("level=%d attempt=%d seed=%ld result=%s screen=%s score=%d stars=%d moves=%d continues=%d "
                "boosters_used=%s boosters_bought=%d boosters_owned=%s game_seconds=%.2f frames=%llu wall_ms=%.1f\n",
                level.level, level.attempt, seed, kpxbot::resultName(level.result),
                level.screen.empty() ? "none" : level.screen.c_str(), level.score, level.stars, level.moves,
                level.continues, fourCounts(level.boostersUsed, ",").c_str(), level.boostersBought,
                fourCounts(level.boostersOwned, ",").c_str(), level.gameSeconds,
                static_cast<unsigned long long>(level.frames), level.wallMilliseconds);
}

void printJson(long seed, const kpxbot::LevelReport& level) {
    std::string path;
    for (const std::string& screen : level.path) path += (path.empty() ? "\"" : ", \"") + screen + "\"";
    std::printf("{\"level\": %d, \"attempt\": %d, \"seed\": %ld, \"result\": \"%s\", \"screen\": \"%s\", "
                "\"score\": %d, \"stars\": %d, \"moves\": %d, \"continues\": %d, \"boostersUsed\": %s, "
                "\"boostersBought\": %d, \"boostersOwned\": %s, \"gameSeconds\": %.2f, "
                "\"frames\": %llu, \"wallMilliseconds\": %.1f, \"path\": [%s]}\n",
                level.level, level.attempt, seed, kpxbot::resultName(level.result), level.screen.c_str(), level.score,
                level.stars, level.moves, level.continues, boosterJson(level.boostersUsed).c_str(),
                level.boostersBought, boosterJson(level.boostersOwned).c_str(), level.gameSeconds,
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
    char dash = 0, rest = 0;
    const int read = std::sscanf(text.c_str(), "%ld%c%ld%c", &from, &dash, &to, &rest);
    if (read == 1) to = from;
    if ((read != 1 && (read != 3 || dash != '-')) || from > to) return refuse("--levels wants A-B with A <= B", text);
    for (long level = from; level <= to; ++level)
        if (!levelExists("autoplay", level, std::to_string(level))) return false;
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    return true;
}

bool runOptions(const Options& options, kpxbot::AutoplayOptions& autoplay) {
    if (!levelRange(options, autoplay.session.level, autoplay.lastLevel)) return false;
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
    const long attempts = options.has("attempts") ? options.getLong("attempts", 0) : autoplay.attempts;
    if (attempts < 1) return refuse("--attempts wants a count of 1 or more", options.get("attempts"));
    autoplay.attempts = static_cast<int>(attempts);
    autoplay.session.dataDir = options.get("data");
    autoplay.boosters = options.has("boosters");
    return true;
}

}  // namespace

int runAutoplay(const Options& options) {
    useGameSearchPaths(options);
    kpxbot::AutoplayOptions autoplay;
    if (!runOptions(options, autoplay)) return 2;
    const long seed = options.getLong("seed", 1);
    const long runs = options.getLong("runs", 1);
    if (runs < 1) {
        refuse("--runs wants a count of 1 or more", options.get("runs"));
        return 2;
    }
    const std::string record = options.get("record");
    if (options.has("record") && (record.empty() || runs != 1)) {
        refuse("--record wants a file name, and a single run");
        return 2;
    }
    const std::string shots = options.get("shots");
    if ((options.has("shots") && shots.empty()) || (options.has("move-shots") && !options.has("shots"))) {
        refuse("--shots wants a directory to write to (--move-shots adds to it)");
        return 2;
    }
    autoplay.shotAfterEachMove = options.has("move-shots");

    int exitCode = 0;
    kpxbot::Recording recording;
    for (long run = 0; run < runs; ++run) {
        autoplay.session.seed = seed + run;
        if (!shots.empty())
            autoplay.shotsDir = (std::filesystem::path(shots) / ("seed-" + std::to_string(seed + run))).string();
        const kpxbot::RunReport report = kpxbot::autoplay(autoplay, record.empty() ? nullptr : &recording);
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
