#pragma once
// The fixture of whole-game bot tests: the shipped content and the generated pictures, searched
// after a scratch directory where a test may put level files of its own (a level file there
// stands in for the shipped one of the same number), and a scratch progress store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bot/Autoplay.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/FileUtils.h"
#include "kpx_UserData.h"

namespace kpxtest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch = std::filesystem::temp_directory_path() /
                    ("kpx-bot-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_scratch);
        std::filesystem::create_directories(m_scratch / "kpx_guanqia");
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths(
            {m_scratch.string(), std::getenv("KPX_RESOURCES"), KPX_GENERATED_RESOURCES});
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        std::filesystem::remove_all(m_scratch);
    }

    // Level `number` becomes a 7 x 7 board of random pieces with `moves` moves to reach a score
    // no move reaches.
    void writeHopelessLevel(int number, int moves = 1) {
        const std::string row = "[\"@\", \"@\", \"@\", \"@\", \"@\", \"@\", \"@\"]";
        const std::string tileRow = "[\"X\", \"X\", \"X\", \"X\", \"X\", \"X\", \"X\"]";
        std::string pieces = "[", tiles = "[";
        for (int r = 0; r < 7; ++r) {
            pieces += (r ? ", " : "") + row;
            tiles += (r ? ", " : "") + tileRow;
        }
        std::ofstream(m_scratch / "kpx_guanqia" / (std::to_string(number) + ".json"))
            << R"({"board": {"visibleSize": {"width": 7, "height": 7}, "tiles": )" << tiles << R"(], "pieces": )"
            << pieces << R"(], "subjoin": )" << pieces
            << R"(]}, "Objective": {"levelTpye": 1, "levelCondition": )" << moves
            << R"(, "targetType": 1, "target": 1000000},)"
            << R"( "gemSpawnChance": {"A": 20, "B": 20, "C": 20, "D": 20}, "ActionChance": {"B": 0, "T": 0},)"
            << R"( "levelMasteryScore1": 1000, "levelMasteryScore2": 2000, "levelMasteryScore3": 3000})";
    }

    // A progress store in the scratch directory in which levels 1 to `level` are open; its
    // directory.
    std::string storeWithLevelsOpen(int level) {
        const std::filesystem::path dir = m_scratch / "store";
        {
            engine::HeadlessOptions options;
            options.dataDir = dir.string();
            engine::HeadlessHost host(options);
            kpx_UserData::sharedUserData()->SetUnlockLevel(level - 1);
            delete kpx_UserData::sharedUserData();
        }
        return dir.string();
    }

    // The bot plays levels first to last of one run, from a fresh launch.
    static kpxbot::RunReport play(int first, int last, int seed, bool boosters = false) {
        kpxbot::AutoplayOptions options;
        options.session.level = first;
        options.session.seed = seed;
        options.lastLevel = last;
        options.boosters = boosters;
        return kpxbot::autoplay(options);
    }

    std::filesystem::path m_scratch;

private:
    std::vector<std::string> m_previousPaths;
};

}  // namespace kpxtest
