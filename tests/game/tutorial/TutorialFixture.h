#pragma once
// The tutorial tests' fixture: the level play fixture with a tutorial configuration, a text table
// and the level's tutorial file written into the scratch directory, the generated pictures on the
// search path (the skip button and the pictures need their sizes), and what a player sees of a
// running tutorial (finger, mask layer, hint panel, tap overlay).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kpx_Obj.h"
#include "kpx_OverlayLayer.h"
#include "kpx_TutorialManager.h"
#include "kpx_UINameUtil.h"
#include "play/PlayFixture.h"

namespace kpxtest {

// Texts of the test table: "t<n>" is n bytes long, words of four letters.
inline std::string textOfLength(size_t n) {
    std::string text;
    while (text.size() < n) text += text.size() % 5 == 4 && text.size() + 1 < n ? ' ' : 'a';
    return text;
}

// A tap step of `pages` pages over `areas`.
inline std::string tapStep(int pages, const std::string& areas = "Move", const std::string& more = "") {
    std::string texts;
    for (int i = 0; i < pages; ++i) texts += (i ? ", " : "") + std::string("\"t2") + std::to_string(i) + "\"";
    return R"({"tapLayer": {"tutorialText": [)" + texts +
           R"(], "panelPos": {"posX": 360, "posY": 640}, "panelSize": {"width": 360, "height": 200},)"
           R"( "textColor": {"R": 10, "G": 20, "B": 30}, "fontSize": 24, "tutorialAreaType": ")" +
           areas + "\"" + more + "}}";
}

// A board step on a 3 x 3 board: `rows` of marks, hint text key `text`, `pictures` its picInfo.
inline std::string boardStep(const std::string& rows, const std::string& text = "t44", const std::string& pictures = "") {
    return R"({"disabledGemsArray": )" + rows + R"(, "hintOverlay": {"tutorialText": ")" + text +
           R"(", "panelPos": {"posX": 360, "posY": 1100})" + (pictures.empty() ? "" : ", \"picInfo\": " + pictures) +
           "}}";
}

// The swap of threeByThree(): (1, 1) onto (0, 1) lines up three A along row 0.
inline const char* kSwapRows() { return R"(["010", "x1x", "xxx"])"; }

class TutorialTest : public PlayTest {
protected:
    static constexpr int kLevel = 19;  // neither it nor the next level has a shipped tutorial file

    void SetUp() override {
        PlayTest::SetUp();
        std::vector<std::string> paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(KPX_PICTURES_DIR);
        engine::FileUtils::instance().setSearchPaths(paths);
        std::filesystem::create_directories(m_scratch / "kpx_Doc_JSON");
        std::filesystem::create_directories(m_scratch / "kpx_Doc_CSV");
        std::ofstream table(m_scratch / "kpx_Doc_CSV" / "kpxTutorial.csv");
        table << "Key,Text\n";
        for (int n : {20, 21, 22, 44, 64, 84}) table << "t" << n << "," << textOfLength(n) << "\n";
    }
    void TearDown() override {
        delete kpx_TutorialManager::getInstance();
        delete kpx_UINameUtil::sharedUINameUtil();
        PlayTest::TearDown();
    }

    // Level kLevel gets `steps` (a JSON array's elements); the manager and the text table are
    // read afresh. `boxHeight` is the configuration's.
    void writeTutorial(const std::string& steps, int boxHeight = 120) {
        std::ofstream(m_scratch / "kpx_Doc_JSON" / "tutorial.json")
            << R"({"kpxTutorialLevelID": [)" << kLevel << R"(], "panelUrl": "UI/kpxTutorial/hint_panel.png",)"
            << R"( "panelWidth": 500, "panelHeight": 200, "textColor": {"R": 1, "G": 2, "B": 3}, "fontSize": 24,)"
            << R"( "boxUrl": "UI/kpxTutorial/pic_box.png", "boxHeight": )" << boxHeight
            << R"(, "arrowUrl": "", "sprite": {"A": "kpx_pic/piece/kpx_hong.png", ".": "UI/kpxPiece/game_map.png"}})";
        char name[64];
        std::snprintf(name, sizeof name, "tutorial_%04d.json", kLevel);
        std::ofstream(m_scratch / "kpx_Doc_JSON" / name) << R"({"steps": [)" << steps << "]}";
        delete kpx_TutorialManager::getInstance();
        delete kpx_UINameUtil::sharedUINameUtil();
    }
    // The game scene of kLevel with `steps`, its tutorial started.
    void playTutorial(const std::string& steps, const LevelText& board = threeByThree()) {
        writeTutorial(steps);
        play(board, moves(5), kLevel);
        startPlay();
    }

    static kpx_TutorialManager* tutorial() { return kpx_TutorialManager::getInstance(); }
    engine::Node* finger() const { return game->getChildByTag(kpx_TutorialManager::kFingerTag); }
    kpx_OverlayLayer* overlay() const {
        return dynamic_cast<kpx_OverlayLayer*>(game->getChildByTag(kpx_TutorialManager::kOverlayTag));
    }
    engine::Node* hintPanel() const {
        engine::Node* mask = tutorial()->getMaskLayer();
        return mask ? mask->getChildByTag(kpx_TutorialManager::kHintPanelTag) : nullptr;
    }
    engine::Node* skipButton() const {
        engine::Node* mask = tutorial()->getMaskLayer();
        for (engine::Node* child : mask ? mask->getChildren() : std::vector<engine::Node*>())
            for (engine::Node* item : child->getChildren())
                if (item->getName() == kpx_TutorialManager::kSkipName) return item;
        return nullptr;
    }
    void tapOn(const engine::Node* node) {
        host->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        frames(1);
    }
    void tapScreen() {
        host->tap({360, 300});
        frames(1);
    }
    // Until the board has been at rest for a few frames (the engine's update has seen it so).
    void waitForRest() {
        int quiet = 0;
        ASSERT_TRUE(host->runUntil([&] { return (quiet = isQuiet(board_) ? quiet + 1 : 0) >= 3; }, 600));
    }
    bool enabled(int row, int col) const { return board_->getObj(row, col)->getIsEnabeled(); }
    // Pressing back opened the pause screen (closed again for the next check).
    bool pauses() {
        host->pressBack();
        frames(1);
        const bool paused = screenAt(kpx_Scene::kPauseTag) == "pause";
        if (paused) {
            game->removeChildByTag(kpx_Scene::kPauseTag);
            game->resumeGame();
        }
        return paused;
    }
};

}  // namespace kpxtest
