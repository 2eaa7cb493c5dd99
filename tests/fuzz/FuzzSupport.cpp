/*
 * Gives the targets one scratch directory per process and a bot-driven run of a level. setUp()
 * puts that directory first in the search paths, so it has to come before any game code that
 * should find a file written by writeScratch(). shortRun() then plays whatever level those paths
 * yield, and a stalled board ends in fail().
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bot/Bot.h"
#include "bot/Screens.h"
#include "bot/Session.h"
#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_LevelData.h"

namespace kpxfuzz {
namespace {

namespace fs = std::filesystem;

// 60 frames a second for 60 seconds: 3600.
constexpr int kGameMinute = 60 * 60;  // frames

std::string makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "kpx-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards the pattern holds the real directory
    // name.
    if (!::mkdtemp(pattern.data())) fail("cannot make a scratch directory");
    return pattern;
}

bool levelEnded() { return kpxbot::outcomeOf(kpxbot::currentScreen().screen) != kpxbot::Outcome::None; }

}  // namespace

const std::string& scratch() {
    static const std::string directory = makeScratch();
    return directory;
}

void setUp() {
    static const bool done = [] {
        std::vector<std::string> paths = {scratch(), KPX_SOURCE_RESOURCES};
        if (fs::is_directory(KPX_GENERATED_RESOURCES)) paths.push_back(KPX_GENERATED_RESOURCES);
        engine::FileUtils::instance().setSearchPaths(paths);
        if (!std::getenv("KPX_FUZZ_LOG")) engine::setLogSink([](const std::string&) {});
        // scratch() was first called above, so its static string is destroyed only after this
        // handler has run.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratch(), ignored);
        });
        return true;
    }();
    (void)done;
}

std::string writeScratch(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(scratch()) / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a caller opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    return writeScratch(name, std::string(reinterpret_cast<const char*>(data), size));
}

void removeScratch(const std::string& name) {
    std::error_code ignored;
    fs::remove(fs::path(scratch()) / name, ignored);
}

void fail(const std::string& what) {
    std::fprintf(stderr, "kpx fuzz: %s\n", what.c_str());
    std::abort();
}

void shortRun(int level, int moves) {
    kpxbot::SessionOptions options;
    options.level = level;
    kpxbot::LevelSession session(options);
    engine::HeadlessHost& host = session.host();
    host.step();  // the game scene takes over and builds the level
    if (kpx_LevelData::getInstance()->m_tileCodes.empty()) return;  // refused: no board
    kpxbot::Bot bot(1);
    kpxbot::Finger finger(host);
    // The wait comes before the move count is checked, so the last swap must settle too: with 2
    // moves the loop waits three times and swaps twice.
    for (int move = 0;; ++move) {
        int quiet = 0;  // the board lines up a fall's matches a frame after it comes to rest
        const bool getsOn = host.runUntil([&] {
            // A single refusing check starts the count again: yes, no, yes, yes stops at the
            // fourth.
            quiet = session.takesSwap() ? quiet + 1 : 0;
            return quiet >= 2 || levelEnded();
        }, kGameMinute);
        if (!getsOn)
            fail("level " + std::to_string(level) + ": neither takes swap " + std::to_string(move + 1) +
                 " nor ends within a game minute");
        if (levelEnded() || move == moves) return;
        kpx_Atlas* board = session.board();
        const auto swap = bot.choose(kpxbot::BoardKeys::read(*board), kpxbot::Goals::read(session.hud()));
        if (!swap) return;  // no legal swap: the game's reshuffle is its own business
        kpxbot::Bot::perform(*board, *swap, finger);
    }
}

}  // namespace kpxfuzz
