#pragma once
// The menu tests' fixture: a headless engine with a fresh progress store in a scratch directory,
// the shipped content and the generated pictures on the search path (a scratch directory first,
// for a config table of the test's own), fresh data singletons, the sound table loaded, the
// routing flags at their launch values.
// Screens are shown as the running scene and found by their tags; widgets and level buttons are
// touched where they are on screen, as a finger would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "data/DataFixture.h"
#include "kpx_ConfigData.h"
#include "kpx_LevelScene.h"
#include "kpx_Menu.h"
#include "kpx_BuyGold.h"
#include "kpx_FreeCoins.h"
#include "kpx_Gift.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_Welcome.h"
#include "kpx_loadingLayer.h"
#include "support/EngineFixture.h"

#include "engine/core/Director.h"
#include "engine/nodes/ScrollView.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MobClickCpp.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/TouchGroup.h"

namespace kpxtest {

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_scratch = std::filesystem::temp_directory_path() /
                    ("kpx-menu-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_scratch / "kpx_Doc_CSV");
        engine::SettingsStore::instance().open((m_scratch / "store").string());
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({m_scratch.string(), shippedResources(), KPX_PICTURES_DIR});
        freshSingletons();
        kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
        kpx_ConfigData::isShowGameOrLevel = true;
        kpx_ConfigData::isShowGiftLayer = false;
        engine::Audio::instance().clearRequests();
        umeng::MobClickRecord::clear();
    }

    void TearDown() override {
        EngineTest::TearDown();
        freshSingletons();
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        engine::SettingsStore::instance().close();
        std::filesystem::remove_all(m_scratch);
    }

    static void freshSingletons() {
        resetGameData();
        delete kpx_ConfigData::SharedConfigData();
        delete kpx_UserData::sharedUserData();
        delete kpx_SoundController::shareSoundController();
    }

    // The map shows `levels` levels ("max_level"); a negative count leaves the value out.
    void useLevelCount(int levels) {
        std::ofstream(m_scratch / "kpx_Doc_CSV" / "kpxconfig.csv")
            << "Key,Value,Price\n" << (levels < 0 ? "" : "max_level," + std::to_string(levels) + ",\n");
        delete kpx_ConfigData::SharedConfigData();
    }

    kpx_UserData* user() { return kpx_UserData::sharedUserData(); }

    // ---- screens ----
    engine::Scene* running() { return director().getRunningScene(); }
    template <class T>
    T* runningChild() {
        for (engine::Node* child : running()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Runs `next` and lets its first frames pass (the welcome screen's opening animation included).
    void show(engine::Scene* next) {
        director().replaceScene(next);
        frames(60);
    }
    kpx_Welcome* showWelcome() {
        show(kpx_Welcome::scene(1));
        return runningChild<kpx_Welcome>();
    }
    kpx_LevelScene* showMap() {
        show(kpx_LevelScene::scene());
        return runningChild<kpx_LevelScene>();
    }

    // ---- fingers ----
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tap(const engine::Node* node) { host->tap(onScreen(node)); }

    std::filesystem::path m_scratch;

private:
    std::vector<std::string> m_previousPaths;
    static inline int s_counter = 0;
};

}  // namespace kpxtest
