#pragma once
// The board tests' fixture: a headless engine, a fresh progress store, fresh data singletons
// reading the board test tables (tests/resources/game/board: pieces, tiles and overlays whose
// animations are in board.anim.json with known timings, pictures of known sizes), an empty
// animation pool, no gift pending, and the board's effect sounds recorded.
// Levels are written as text, one character per cell, into a scratch directory searched first:
//   tiles    the tile key ('O' hole, 'X' plain, 'J'/'K' jelly, '2' -> '1' layers, ...);
//   pieces   '.' no piece, '@' random, 'b' "A#B", 't' "A#T", 'z' "Z", any other the key;
//   overlays '.' none, any other the key ('L' lock, 'U' net, 'I' -> 'i' ice, 'R' basket).
// describe() prints a board the same way (pieces; specials in lower case), so a failing test
// shows it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/services/SettingsStore.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"
#include "kpx_EffectSound.h"
#include "kpx_Grid.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_Obj.h"
#include "kpx_Subjoin.h"
#include "kpx_TutorialManager.h"
#include "kpx_UserData.h"
#include "support/EngineFixture.h"

namespace kpxtest {

struct LevelText {
    std::vector<std::string> tiles;
    std::vector<std::string> pieces;
    std::vector<std::string> overlays;  // empty: no overlays
    std::string spawn = R"({"A": 20, "B": 20, "C": 20, "D": 20, "E": 20})";
    std::string actions = "{}";
    int removeType = 0;  // the level's play mode; 0 leaves it out (swap mode)
};

inline LevelText level(std::vector<std::string> tiles, std::vector<std::string> pieces,
                       std::vector<std::string> overlays = {}) {
    LevelText text;
    text.tiles = std::move(tiles);
    text.pieces = std::move(pieces);
    text.overlays = std::move(overlays);
    return text;
}

// A board that keeps what it reports to the game scene.
class RecordingAtlas : public kpx_Atlas {
public:
    static RecordingAtlas* create(int level) {
        auto* atlas = new RecordingAtlas();
        atlas->init(level);
        atlas->autorelease();
        return atlas;
    }
    void GameMove() override { ++moves; }
    void RemoveObj(kpx_Obj* obj) override { removedObjs.push_back(obj->getRecord().Key); }
    void RemoveGrid(kpx_Grid* grid) override { removedGrids.push_back(grid->getRecord().Key); }
    void addTime() override { ++addedTimes; }
    void addTimeAnim(engine::Vec2 position) override { timeFlights.push_back(position); }

    // Puts `logic` in the match engine's place.
    void useLogic(kpx_RemoveLogic* logic) {
        if (m_logic) removeChild(m_logic);
        m_logic = logic;
        addChild(logic);
    }

    int moves = 0;
    int addedTimes = 0;
    std::vector<std::string> removedObjs;
    std::vector<std::string> removedGrids;
    std::vector<engine::Vec2> timeFlights;
};

class BoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_scratch = std::filesystem::temp_directory_path() / ("kpx-board-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(s_counter++));
        std::filesystem::create_directories(m_scratch / "kpx_guanqia");
        engine::SettingsStore::instance().open((m_scratch / "store").string());
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({m_scratch.string(), testResources() + "/game/board"});
        freshSingletons();
        loadTables();
        // Pieces made without a board find their animations too.
        engine::ArmatureDataManager::instance().addArmatureFileInfo("board.anim.json");
        m_previousPlayer = kpx_EffectSound::setPlayer([this](const std::string& name) { sounds.push_back(name); });
    }

    void TearDown() override {
        EngineTest::TearDown();
        kpx_EffectSound::setPlayer(m_previousPlayer);
        freshSingletons();
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        engine::SettingsStore::instance().close();
        std::filesystem::remove_all(m_scratch);
    }

    static void freshSingletons() {
        resetGameData();
        delete kpx_ConfigData::SharedConfigData();
        delete kpx_TutorialManager::getInstance();
        delete kpx_MyArmaturePool::SharedArmaturePool();
        delete kpx_UserData::sharedUserData();
        engine::ArmatureDataManager::instance().purge();
        kpx_ConfigData::GameCanGift = false;
        kpx_ConfigData::GameGiftCondType = 0;
        kpx_ConfigData::GameGiftSkillType = 0;
        kpx_ConfigData::GameGiftCount = 0;
        kpx_ConfigData::GameInitGiftFinish = false;
    }

    static void loadTables() {
        kpx_GridData::SharedGridData()->initData();
        kpx_ObjData::SharedGameObjData()->initData();
        kpx_SubjoinData::SharedGameSubjoinData()->initData();
        kpx_ActionData::SharedActionData()->initData();
    }

    static std::string pieceCode(char c) {
        switch (c) {
            case '.': return " ";
            case 'b': return "A#B";
            case 't': return "A#T";
            case 'z': return "Z";
            default: return std::string(1, c);
        }
    }
    static std::string overlayCode(char c) { return c == '.' ? "@" : std::string(1, c); }
    static std::string tileCode(char c) { return std::string(1, c); }

    template <class Code>
    static std::string grid(const std::vector<std::string>& rows, Code code) {
        std::string json = "[";
        for (size_t r = 0; r < rows.size(); ++r) {
            json += r ? ", [" : "[";
            for (size_t c = 0; c < rows[r].size(); ++c) json += (c ? ", \"" : "\"") + code(rows[r][c]) + "\"";
            json += "]";
        }
        return json + "]";
    }

    // Writes level `number` from `level`; rows and columns come from the tile rows.
    void writeLevel(int number, const LevelText& level) {
        const int rows = static_cast<int>(level.tiles.size());
        const int cols = rows ? static_cast<int>(level.tiles[0].size()) : 0;
        std::vector<std::string> overlays = level.overlays;
        if (overlays.empty()) overlays.assign(rows, std::string(cols, '.'));
        const std::string mode = level.removeType ? R"("removeType": )" + std::to_string(level.removeType) + ", " : "";
        writeLevelJson(number, "{" + mode + R"("board": {"visibleSize": {"width": )" + std::to_string(cols) +
                                   R"(, "height": )" + std::to_string(rows) + R"(}, "tiles": )" +
                                   grid(level.tiles, tileCode) + R"(, "pieces": )" + grid(level.pieces, pieceCode) +
                                   R"(, "subjoin": )" + grid(overlays, overlayCode) +
                                   R"(}, "Objective": {"levelTpye": 1, "levelCondition": 20, "targetType": 1, )"
                                   R"("target": 100}, "gemSpawnChance": )" +
                                   level.spawn + R"(, "ActionChance": )" + level.actions +
                                   R"(, "levelMasteryScore1": 1, "levelMasteryScore2": 2, "levelMasteryScore3": 3})");
    }

    void writeLevelJson(int number, const std::string& json) {
        std::ofstream(m_scratch / "kpx_guanqia" / (std::to_string(number) + ".json")) << json;
    }

    // The board of level `number`, on the running scene, updated every frame.
    RecordingAtlas* buildBoard(int number) {
        kpx_UserData::sharedUserData()->CurrentLevel = number;
        RecordingAtlas* atlas = RecordingAtlas::create(number);
        scene->addChild(atlas);
        atlas->scheduleUpdate();
        return atlas;
    }

    RecordingAtlas* buildBoard(const LevelText& level, int number = 900) {
        writeLevel(number, level);
        return buildBoard(number);
    }

    // One character per cell: the piece key, lower case for a special, '.' for none.
    static std::string describe(const kpx_Atlas* atlas) {
        std::string text = "\n";
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                const kpx_Obj* obj = atlas->getObj(r, c);
                char key = obj ? obj->getRecord().Key[0] : '.';
                if (obj && obj->getObjSkillType() != SKILL_NONE) key = static_cast<char>(std::tolower(key));
                text += key;
            }
            text += '\n';
        }
        return text;
    }

    static int countSounds(const std::vector<std::string>& list, const std::string& name) {
        int n = 0;
        for (const std::string& s : list) n += s == name;
        return n;
    }

    std::vector<std::string> sounds;
    std::filesystem::path m_scratch;

private:
    static inline int s_counter = 0;
    std::vector<std::string> m_previousPaths;
    kpx_EffectSound::Player m_previousPlayer;
};

}  // namespace kpxtest
