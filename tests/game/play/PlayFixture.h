#pragma once
// The level play tests' fixture: the match fixture (test tables, animations with known timings,
// levels written as text into a scratch directory) with the shipped HUD layout and sound table
// behind them, and a whole game scene (board, HUD, level end) on the running scene.
// Levels get an objective of their own (Objective below). The HUD's effects are read from the
// audio record ("music/<name>.wav"); the board's from `sounds`. The screens the level end and the
// pause open are named by the tag they carry on the game scene layer (screenAt).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/SettingsStore.h"
#include "kpx_GameLayer.h"
#include "kpx_ModalLayer.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"
#include "kpx_SoundController.h"
#include "match/MatchFixture.h"

namespace kpxtest {

struct Objective {
    int limitKind = 1;  // 1 moves, 2 seconds
    int limit = 20;
    int goalKind = 1;                 // 1 score, 2 pieces, 3 tiles
    std::string target = "1000000";  // the score, or {"key": count, ...}
    std::array<int, 3> mastery{1000, 2000, 3000};
};

inline Objective moves(int n, std::string target = "1000000", int goalKind = 1) {
    return {1, n, goalKind, std::move(target), {1000, 2000, 3000}};
}
inline Objective seconds(int n, std::string target = "1000000", int goalKind = 1) {
    return {2, n, goalKind, std::move(target), {1000, 2000, 3000}};
}
inline Objective collect(int limit, const std::string& goals) { return moves(limit, goals, 2); }

class PlayTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        engine::FileUtils::instance().setSearchPaths({m_scratch.string(), testResources() + "/game/match",
                                                      testResources() + "/game/board", shippedResources()});
        kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
        engine::Audio::instance().clearRequests();
    }
    void TearDown() override {
        MatchTest::TearDown();
        delete kpx_SoundController::shareSoundController();
        engine::Audio::instance().clearRequests();
    }

    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    static kpx_UserData* progress() { return kpx_UserData::sharedUserData(); }

    void writePlayLevel(int number, const LevelText& board, const Objective& goal) {
        const int rows = static_cast<int>(board.tiles.size());
        const int cols = rows ? static_cast<int>(board.tiles[0].size()) : 0;
        std::vector<std::string> overlays = board.overlays;
        if (overlays.empty()) overlays.assign(rows, std::string(cols, '.'));
        const std::string mode = board.removeType ? R"("removeType": )" + std::to_string(board.removeType) + ", " : "";
        writeLevelJson(
            number, "{" + mode + R"("board": {"visibleSize": {"width": )" + std::to_string(cols) + R"(, "height": )" +
                        std::to_string(rows) + R"(}, "tiles": )" + grid(board.tiles, tileCode) +
                        R"(, "pieces": )" + grid(board.pieces, pieceCode) + R"(, "subjoin": )" +
                        grid(overlays, overlayCode) + R"(}, "Objective": {"levelTpye": )" +
                        std::to_string(goal.limitKind) + R"(, "levelCondition": )" + std::to_string(goal.limit) +
                        R"(, "targetType": )" + std::to_string(goal.goalKind) + R"(, "target": )" + goal.target +
                        R"(}, "gemSpawnChance": )" + board.spawn + R"(, "ActionChance": )" + board.actions +
                        R"(, "levelMasteryScore1": )" + std::to_string(goal.mastery[0]) +
                        R"(, "levelMasteryScore2": )" + std::to_string(goal.mastery[1]) +
                        R"(, "levelMasteryScore3": )" + std::to_string(goal.mastery[2]) + "}");
    }

    // The game scene of level `number` (written from `board` and `goal`), on the running scene:
    // the opening panel is showing.
    kpx_Scene* play(const LevelText& board, const Objective& goal, int number = 4) {
        writePlayLevel(number, board, goal);
        progress()->CurrentLevel = number;
        game = kpx_Scene::create();
        scene->addChild(game);
        hud = game->getHUD();
        board_ = game->getBoard();
        return game;
    }

    // Runs until the opening panel has left, and two frames more: the board takes touches once
    // its first update has seen it quiet.
    void startPlay() {
        ASSERT_TRUE(host->runUntil([this] { return !hud->getChildByTag(kpx_GameLayer::kTargetPanelTag); }, 300));
        frames(2);
    }

    void swap(int fromRow, int fromCol, int toRow, int toCol) { drag(board_, fromRow, fromCol, toRow, toCol); }

    // "win", "lose", "reborn", "pause", "rate-win" or "rate-continue" (the rating layer's face
    // follows "IS_FUHUO") when a modal screen with `tag` is open, else "".
    std::string screenAt(int tag) const {
        if (!dynamic_cast<const kpx_ModalLayer*>(game->getChildByTag(tag))) return "";
        switch (tag) {
            case kpx_Scene::kWinTag: return "win";
            case kpx_Scene::kLoseTag: return "lose";
            case kpx_Scene::kRebornTag: return "reborn";
            case kpx_Scene::kPauseTag: return "pause";
            case kpx_Scene::kRateTag:
                return engine::SettingsStore::instance().getBoolForKey(kpx_keys::IS_FUHUO, false) ? "rate-continue"
                                                                                                 : "rate-win";
            default: return "";
        }
    }
    // The first level-end or pause screen open, or "".
    std::string openScreen() const {
        for (int tag : {kpx_Scene::kWinTag, kpx_Scene::kLoseTag, kpx_Scene::kRebornTag, kpx_Scene::kRateTag,
                        kpx_Scene::kPauseTag})
            if (!screenAt(tag).empty()) return screenAt(tag);
        return "";
    }
    bool runUntilScreen(int maxFrames = 3600) {
        return host->runUntil([this] { return !openScreen().empty(); }, maxFrames);
    }

    static int played(const std::string& effect) {
        return engine::Audio::instance().countEffect("music/" + effect + ".wav");
    }

    // A schedule added to the node now would wait.
    static bool isPaused(engine::Node* node) {
        node->scheduleOnce("kpxtest.probe", [](float) {}, 100);
        const bool paused = engine::Director::instance().getScheduler().isTargetPaused(node);
        node->unschedule("kpxtest.probe");
        return paused;
    }

    // The first swap of pieces the player may move (a tutorial step disables the others), in cell
    // order (right, then down), that lines up three of one colour.
    bool findSwap(int& row, int& col, int& toRow, int& toCol) const {
        const int rows = board_->getRows();
        const int cols = board_->getCols();
        std::vector<std::string> keys(rows * cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const kpx_Obj* obj = board_->getObj(r, c);
                if (obj && obj->getRecord().CanMatch == "Y" && board_->getLogic()->isCanMove(obj))
                    keys[r * cols + c] = obj->getRecord().MatchKey;
            }
        }
        const auto key = [&](int r, int c) { return r < 0 || c < 0 || r >= rows || c >= cols ? "" : keys[r * cols + c]; };
        const auto lines = [&](int r, int c) {
            const std::string k = key(r, c);
            if (k.empty()) return false;
            const auto run = [&](int dr, int dc) {
                int n = 0;
                while (key(r + dr * (n + 1), c + dc * (n + 1)) == k) ++n;
                return n;
            };
            return run(0, 1) + run(0, -1) >= 2 || run(1, 0) + run(-1, 0) >= 2;
        };
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    if (key(r, c).empty() || key(r + dr, c + dc).empty()) continue;
                    if (!board_->getObj(r, c)->getIsEnabeled() || !board_->getObj(r + dr, c + dc)->getIsEnabeled())
                        continue;
                    std::swap(keys[r * cols + c], keys[(r + dr) * cols + c + dc]);
                    const bool found = lines(r, c) || lines(r + dr, c + dc);
                    std::swap(keys[r * cols + c], keys[(r + dr) * cols + c + dc]);
                    if (!found) continue;
                    row = r, col = c, toRow = r + dr, toCol = c + dc;
                    return true;
                }
            }
        }
        return false;
    }

    kpx_Scene* game = nullptr;
    kpx_GameLayer* hud = nullptr;
    kpx_Atlas* board_ = nullptr;
};

// Three by three; swapping (0, 1) with (1, 1) lines up three A along row 0.
inline LevelText threeByThree() { return level({"XXX", "XXX", "XXX"}, {"ABA", "CAD", "DCE"}); }

}  // namespace kpxtest
