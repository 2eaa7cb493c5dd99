#pragma once
// The modal screens' fixture: the board fixture's engine, store and tables, the shipped content
// (layouts, sound table, star effect) searched after them, a fresh sound controller reading the
// shipped sound table, and a real game scene of a small 5 x 5 level (tag 963855 in the running
// scene) on which the screens are opened as the level end, the HUD and the scene open them.
// Level: 20 moves (or 30 seconds), a score goal out of reach, no line on the board.

#include <string>

#include "board/BoardFixture.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MobClickCpp.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Widget.h"
#include "kpx_GameLayer.h"
#include "kpx_ModalLayer.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_loadingLayer.h"
#include "OpJni.h"

namespace kpxtest {

class ScreenTest : public BoardTest {
public:
    enum Limit { MOVES = 1, TIME = 2 };  // the level's kind

protected:
    static constexpr int kLevel = 5;
    static constexpr int kMoves = 20;
    static constexpr int kSeconds = 30;

    void SetUp() override {
        BoardTest::SetUp();
        std::vector<std::string> paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(shippedResources());
        engine::FileUtils::instance().setSearchPaths(paths);
        delete kpx_SoundController::shareSoundController();
        kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
        engine::Audio::instance().clearRequests();
        umeng::MobClickRecord::clear();
        user()->setMaxLevel(99);
        kpx_ConfigData::isShowGiftLayer = false;
        kpx_ConfigData::isShowGameOrLevel = true;
    }

    void TearDown() override {
        OpJni::setScreens({});
        BoardTest::TearDown();
        delete kpx_SoundController::shareSoundController();
    }

    static kpx_UserData* user() { return kpx_UserData::sharedUserData(); }
    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

    // The game scene of the fixture level, as the loading layer builds it; `started` runs the
    // opening goal panel to its end (touches and keys on).
    kpx_Scene* startGame(Limit limit = MOVES, bool started = false) {
        writeLevelJson(kLevel, levelJson(limit));
        user()->CurrentLevel = kLevel;
        game = kpx_Scene::create();
        scene->addChild(game, 0, kpx_Scene::kSceneTag);
        if (started) host->runUntil([this] { return director().getKeypadDispatcher().isRegistered(game); }, 600);
        return game;
    }
    kpx_GameLayer* hud() const { return game->getHUD(); }

    // Opens `screen` on the game scene the way the game does: scene given, tag, z-order.
    template <class Screen>
    Screen* open(Screen* screen, int tag, int zOrder) {
        screen->setkpx_Scene(game);
        game->addChild(screen, zOrder, tag);
        return screen;
    }

    static engine::ui::Widget* widgetOf(const kpx_ModalLayer* screen, const char* name) {
        return screen->getLayout() ? engine::ui::findWidgetByName(screen->getLayout(), name) : nullptr;
    }
    static std::string textOf(const kpx_ModalLayer* screen, const char* name) {
        auto* label = dynamic_cast<engine::ui::LabelAtlas*>(widgetOf(screen, name));
        return label ? label->getText() : "<no label " + std::string(name) + ">";
    }

    // A finger tap on the named widget, then long enough for the press, "Remove" and the action.
    void press(const kpx_ModalLayer* screen, const char* name, int framesAfter = 40) {
        engine::ui::Widget* widget = widgetOf(screen, name);
        ASSERT_NE(widget, nullptr) << name;
        host->tap(widget->getWorldPosition());
        frames(framesAfter);
    }

    // The running scene holds a loading layer: the game scene was left.
    static bool leftForLoadingLayer() {
        engine::Scene* running = engine::Director::instance().getRunningScene();
        if (!running) return false;
        for (engine::Node* child : running->getChildren())
            if (dynamic_cast<kpx_loadingLayer*>(child)) return true;
        return false;
    }

    static int effectsPlayed(const std::string& sound) {
        return engine::Audio::instance().countEffect("music/" + sound + ".wav");
    }
    static int musicRequests(engine::AudioRequest::Kind kind) { return engine::Audio::instance().count(kind); }

    kpx_Scene* game = nullptr;  // child of the running scene

private:
    // Five rows of five cells, each cell the code of `codes` at (row + col) % size.
    static std::string board(const std::vector<std::string>& codes) {
        std::string json = "[";
        for (int row = 0; row < 5; ++row) {
            json += row ? ", [" : "[";
            for (int col = 0; col < 5; ++col)
                json += (col ? ", \"" : "\"") + codes[(row + col) % codes.size()] + "\"";
            json += "]";
        }
        return json + "]";
    }

    static std::string levelJson(Limit limit) {
        const int condition = limit == MOVES ? kMoves : kSeconds;
        return R"({"board": {"visibleSize": {"width": 5, "height": 5}, "tiles": )" + board({"X"}) +
               R"(, "pieces": )" + board({"A", "B", "C"}) + R"(, "subjoin": )" + board({"@"}) +
               R"(}, "Objective": {"levelTpye": )" + std::to_string(limit) + R"(, "levelCondition": )" +
               std::to_string(condition) + R"(, "targetType": 1, "target": 1000000},)"
               R"( "gemSpawnChance": {"A": 20, "B": 20, "C": 20, "D": 20, "E": 20}, "ActionChance": {},)"
               R"( "levelMasteryScore1": 1, "levelMasteryScore2": 2, "levelMasteryScore3": 3})";
    }
};

}  // namespace kpxtest
