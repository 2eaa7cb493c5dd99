// kpx autoplay: the bot plays a run of levels headless through the game's screens, one run per
// seed, and reports every attempt.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopJava.h"
#include "Startup.h"
#include "Verbs.h"
#include "bot/Autoplay.h"
#include "bot/Boosters.h"
#include "bot/Replay.h"

namespace kpx {
namespace {

// "board,tap/2,..." (a tap step with the taps it took), "-" for none.
std::string tutorialText(const kpxbot::LevelReport& level) {
    std::string text;
    for (const kpxbot::TutorialStep& step : level.tutorial)
        text += (text.empty() ? "" : ",") + step.kind + (step.kind == "tap" ? "/" + std::to_string(step.pages) : "");
    return text.empty() ? "-" : text;
}

// Numbers the steps from 1 in the order of the report, and gives "pages" for tap steps only. A
// board step and a tap step of two pages give [{"step": 1, "kind": "board"}, {"step": 2, "kind":
// "tap", "pages": 2}]; no steps give [].
std::string tutorialJson(const kpxbot::LevelReport& level) {
    std::string json;
    int number = 0;
    for (const kpxbot::TutorialStep& step : level.tutorial) {
        json += json.empty() ? "" : ", ";
        json += "{\"step\": " + std::to_string(++number) + ", \"kind\": \"" + step.kind + "\"";
        if (step.kind == "tap") json += ", \"pages\": " + std::to_string(step.pages);
        json += "}";
    }
    return "[" + json + "]";
}

// "a,b,c,d" of four counts, by booster kind.
std::string fourCounts(const int (&counts)[4]) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? "," : "") + std::to_string(counts[i]);
    return text;
}

// Booster kinds count from 1 and the array from 0, so kind 1 is read from counts[0] and kind 4
// from counts[3].
std::string boosterJson(const int (&counts)[4]) {
    std::string text;
    for (int kind = 1; kind <= 4; ++kind)
        text += std::string(kind > 1 ? ", " : "") + "\"" + kpxbot::boosterName(kind) + "\": " +
                std::to_string(counts[kind - 1]);
    return "{" + text + "}";
}

// Escapes nothing, so it suits only text without quotes, backslashes or control characters.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Rounds to the given number of decimals: 12.3456 with 2 gives "12.35". snprintf keeps within the
// buffer and would cut a longer text.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One figure of an attempt: its name and value in the text line, and in the JSON object.
struct Field {
    const char* textName;
    std::string text;
    // Null for a figure that only the text line shows; printJson passes over it.
    const char* jsonName;
    std::string json;
};

// Every figure of an attempt, in the order both forms print them; the economy's only when asked for
// in the text line (the JSON object always carries them).
std::vector<Field> fieldsOf(long seed, const kpxbot::LevelReport& level, bool economy, bool json) {
    const std::string result = kpxbot::resultName(level.result);
    // An empty value would leave a bare "screen=" in the text line, so "none" stands in for it
    // there. The JSON form keeps the empty string.
    const std::string screen = level.screen.empty() && !json ? "none" : level.screen;
    std::vector<Field> fields = {
        {"level", std::to_string(level.level), "level", std::to_string(level.level)},
        {"attempt", std::to_string(level.attempt), "attempt", std::to_string(level.attempt)},
        {"seed", std::to_string(seed), "seed", std::to_string(seed)},
        {"result", result, "result", quoted(result)},
        {"screen", screen, "screen", quoted(screen)},
        {"score", std::to_string(level.score), "score", std::to_string(level.score)},
        {"stars", std::to_string(level.stars), "stars", std::to_string(level.stars)},
        {"moves", std::to_string(level.moves), "moves", std::to_string(level.moves)},
        {"continues", std::to_string(level.continues), "continues", std::to_string(level.continues)},
        {"boosters_used", fourCounts(level.boostersUsed), "boostersUsed", boosterJson(level.boostersUsed)},
        {"boosters_bought", std::to_string(level.boostersBought), "boostersBought", std::to_string(level.boostersBought)},
        {"boosters_owned", fourCounts(level.boostersOwned), "boostersOwned", boosterJson(level.boostersOwned)},
        {"game_seconds", fixed(level.gameSeconds, 2), "gameSeconds", fixed(level.gameSeconds, 2)},
        {"frames", std::to_string(level.frames), "frames", std::to_string(level.frames)},
        {"wall_ms", fixed(level.wallMilliseconds, 1), "wallMilliseconds", fixed(level.wallMilliseconds, 1)},
        {"tutorial", tutorialText(level), "tutorial", tutorialJson(level)},
    };
    if (economy || json) {
        const std::vector<Field> coins = {
            {"coins_before", std::to_string(level.coinsBefore), "coinsBefore", std::to_string(level.coinsBefore)},
            {"coins", std::to_string(level.coins), "coins", std::to_string(level.coins)},
            {"by_video", std::to_string(level.coinsByVideo), "coinsByVideo", std::to_string(level.coinsByVideo)},
            {"by_purchase", std::to_string(level.coinsByPurchase), "coinsByPurchase",
             std::to_string(level.coinsByPurchase)},
            {"spent", std::to_string(level.coinsSpent), "coinsSpent", std::to_string(level.coinsSpent)},
            {"gift", std::to_string(level.giftKind) + ":" + std::to_string(level.giftCount), "gift",
             "{\"kind\": " + std::to_string(level.giftKind) + ", \"count\": " + std::to_string(level.giftCount) +
                 ", \"onBoard\": " + std::to_string(level.giftOnBoard) + "}"},
            {"gift_on_board", std::to_string(level.giftOnBoard), nullptr, ""},
        };
        fields.insert(fields.end(), coins.begin(), coins.end());
    }
    return fields;
}

// Prints one attempt as name=value pairs with a space between them, on a single line.
void printLine(long seed, const kpxbot::LevelReport& level, bool economy) {
    std::string line;
    for (const Field& field : fieldsOf(seed, level, economy, false))
        line += (line.empty() ? "" : " ") + std::string(field.textName) + "=" + field.text;
    std::printf("%s\n", line.c_str());
}

// Prints one attempt as one JSON object on a line of its own, so the output is a sequence of
// objects and not an array. The list of screens is added here because it has no counterpart in the
// text line.
void printJson(long seed, const kpxbot::LevelReport& level) {
    std::string object;
    for (const Field& field : fieldsOf(seed, level, true, true))
        if (field.jsonName) object += (object.empty() ? "" : ", ") + quoted(field.jsonName) + ": " + field.json;
    std::string path;
    for (const std::string& screen : level.path) path += (path.empty() ? "" : ", ") + quoted(screen);
    std::printf("{%s, \"path\": [%s]}\n", object.c_str(), path.c_str());
}

bool writeReplayFile(const std::string& path, const kpxbot::Recording& recording) {
    std::ofstream out(path);
    kpxbot::writeRecording(out, recording);
    // Closing before the test matters: buffered data may reach the disk only now, and a failure to
    // open, write or close all show in the stream's state.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "kpx autoplay: cannot write the replay file '%s'\n", path.c_str());
    return false;
}

// The result is always false, so that option checks can report and fail in one return statement.
// An empty given value leaves out the "got" part of the message.
bool refuse(const char* message, const std::string& given = "") {
    std::fprintf(stderr, "kpx autoplay: %s%s%s%s\n", message, given.empty() ? "" : ", got '", given.c_str(),
                 given.empty() ? "" : "'");
    return false;
}

// --level N, or --levels A-B (or A): levels that all have a file, in increasing order.
bool levelRange(const Options& options, int& first, int& last) {
    if (options.has("level") && options.has("levels")) return refuse("--level and --levels exclude each other");
    if (options.has("levels")) return levelsOption("autoplay", options, first, last);
    if (!levelOption("autoplay", options, first)) return false;
    // A single level is a range whose two ends are equal.
    last = first;
    return true;
}

// Turns the options into the bot's settings and returns false once a problem has been reported.
// startJavaSide comes last, so no Java VM is created when one of the options before it is refused.
bool runOptions(const Options& options, kpxbot::AutoplayOptions& autoplay) {
    if (!levelRange(options, autoplay.session.level, autoplay.lastLevel)) return false;
    if (!sizeOption(options, "device", autoplay.session.frameSize)) return false;
    const std::string then = options.get("then", "next");
    // Both words give the same setting, PlayOn.
    if (then == "next" || then == "retry") {
        autoplay.then = kpxbot::Then::PlayOn;
    } else if (then == "menu") {
        autoplay.then = kpxbot::Then::Menu;
    } else {
        return refuse("--then wants next, retry or menu", then);
    }
    // The economy spends coins on continues unless told otherwise.
    if (options.has("economy")) autoplay.continueBy = kpxbot::ContinueBy::Coins;
    // Read after --economy, so an explicit choice replaces the one made there: --economy with
    // --continue none ends up as Nothing.
    if (options.has("continue")) {
        const std::string by = options.get("continue");
        if (by == "coins") {
            autoplay.continueBy = kpxbot::ContinueBy::Coins;
        } else if (by == "video") {
            autoplay.continueBy = kpxbot::ContinueBy::Video;
        } else if (by == "none") {
            autoplay.continueBy = kpxbot::ContinueBy::Nothing;
        } else {
            return refuse("--continue wants coins, video or none", by);
        }
    }
    long attempts = 0;
    if (!options.number("attempts", kCounts, autoplay.attempts, attempts)) return false;
    autoplay.attempts = static_cast<int>(attempts);
    autoplay.session.dataDir = options.get("data");
    autoplay.economy = options.has("economy");
    autoplay.boosters = options.has("boosters");
    PlatformAnswers answers;
    if (!startJavaSide("autoplay", options, answers)) return false;
    // The answers are captured by value, because this local is gone by the time a launch calls the
    // function.
    if (options.has("jvm")) autoplay.session.onLaunch = [answers] { DesktopJava::startPlatform(answers); };
    return true;
}

// --seed S and --runs K: seeds S to S+K-1. --total-attempts N instead: as many runs as it takes to
// play N attempts in all (every run plays at least one, so N runs at most).
bool seedsOptions(const Options& options, long& seed, long& runs, long& totalAttempts) {
    if (options.has("runs") && options.has("total-attempts"))
        return refuse("--runs and --total-attempts exclude each other");
    totalAttempts = 0;
    if (!options.number("seed", kSeeds, 1, seed) || !options.number("runs", kCounts, 1, runs) ||
        !options.number("total-attempts", kTotalAttempts, 0, totalAttempts))
        return false;
    // An upper bound only: runAutoplay leaves its loop as soon as enough attempts have been
    // played.
    if (totalAttempts > 0) runs = totalAttempts;
    // The last seed is seed + runs - 1. Subtracting from the maximum instead of adding to the seed
    // keeps the test itself from overflowing; the highest seed with one run still passes.
    if (seed > kSeeds.max - (runs - 1))
        return refuse(("--seed and --runs go beyond the last seed, " + std::to_string(kSeeds.max)).c_str());
    return true;
}

// --record FILE (one run only) and --shots DIR (--move-shots adds to it): writable before the run.
bool outputOptions(const Options& options, long runs) {
    // One Recording serves the whole command, hence the single run. With --total-attempts N the
    // number of runs is N, so --record is accepted there only for N = 1.
    if (options.has("record") && (options.get("record").empty() || runs != 1))
        return refuse("--record wants a file name, and a single run");
    if ((options.has("shots") && options.get("shots").empty()) || (options.has("move-shots") && !options.has("shots")))
        return refuse("--shots wants a directory to write to (--move-shots adds to it)");
    // The disk is touched only for options that were given, and only after the plain checks above
    // have passed.
    return (!options.has("record") || writableFile(options, "record", options.get("record"))) &&
           (!options.has("shots") || writableDirectory(options, "shots", options.get("shots")));
}

}  // namespace

// Plays the runs one after the other and prints each run's attempts when it ends. The exit code is
// 2 when the options are refused or a run cannot start, 1 when an attempt got stuck, a run had
// trouble, a shot failed or the replay file could not be written, and 0 otherwise.
int runAutoplay(const Options& options) {
    useGameSearchPaths(options);
    kpxbot::AutoplayOptions autoplay;
    long seed = 0, runs = 0, totalAttempts = 0;
    // The order counts: outputOptions needs the number of runs that seedsOptions works out.
    if (!runOptions(options, autoplay) || !seedsOptions(options, seed, runs, totalAttempts) ||
        !outputOptions(options, runs))
        return 2;
    const std::string record = options.get("record");
    const std::string shots = options.get("shots");
    autoplay.shotAfterEachMove = options.has("move-shots");
    autoplay.skipTutorials = options.has("skip-tutorials");

    int exitCode = 0;
    kpxbot::Recording recording;
    long attempts = 0;
    // The total is compared only between runs, and a started run is always finished. With a total
    // of 10 and runs of 4 attempts each, the count goes 4, 8, 12 and the loop ends after the
    // third.
    for (long run = 0; run < runs && (totalAttempts == 0 || attempts < totalAttempts); ++run) {
        autoplay.session.seed = seed + run;
        // Each seed gets a directory of its own, such as seed-5, so the runs do not mix their
        // pictures.
        if (!shots.empty())
            autoplay.shotsDir = (std::filesystem::path(shots) / ("seed-" + std::to_string(seed + run))).string();
        const kpxbot::RunReport report = kpxbot::autoplay(autoplay, record.empty() ? nullptr : &recording);
        if (report.cannotStart) {  // and so could no later run
            refuse(report.trouble.c_str());
            return 2;
        }
        // The report holds one entry per attempt, so its size is what counts towards
        // --total-attempts.
        attempts += static_cast<long>(report.levels.size());
        for (const kpxbot::LevelReport& level : report.levels) {
            if (options.has("json")) {
                printJson(report.seed, level);
            } else {
                printLine(report.seed, level, autoplay.economy);
            }
            // Stuck is the only result that changes the exit code.
            if (level.result == kpxbot::RunResult::Stuck) exitCode = 1;
        }
        if (!report.trouble.empty()) {
            // Trouble goes to stderr, which keeps stdout to the attempts alone. The loop then
            // carries on with the next seed.
            std::fprintf(stderr, "kpx autoplay: seed %ld: %s\n", report.seed, report.trouble.c_str());
            exitCode = 1;
        }
        if (report.shotFailures > 0) exitCode = 1;
    }
    // Written even when the run had trouble, so the recording of such a run is kept too.
    if (!record.empty() && !writeReplayFile(record, recording)) exitCode = 1;
    return exitCode;
}

}  // namespace kpx
