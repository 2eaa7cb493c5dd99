// A person's mouse on a line-mode level in the window host (as `kpx play` runs it): a press on
// a piece, motion through the centres of the path's pieces and the release draw the path and
// spend a move. Needs a display (run under a virtual X server with the display tests); skipped
// where there is none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/BoardKeys.h"
#include "bot/Bot.h"
#include "bot/Launch.h"
#include "bot/Paths.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/services/FileUtils.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_LineMode.h"
#include "kpx_Scene.h"
#include "support/ScriptedMouse.h"

namespace {

namespace fs = std::filesystem;

using kpxtest::kScriptedMouse;

// Drives a real window host with synthetic mouse events pushed into SDL's queue, so a stroke takes
// the route from window pixels through the host to the board. SetUp opens the window on a scratch
// data directory and launches into the level; the test then waits for rest, lets the bot choose a
// path and draws it through mouse(), which turns design points into pixels and steps the host once
// per event. TearDown puts back the event filter and the search paths, which outlive the fixture.
class DisplayLinePlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        // The final 0 keeps a value already set in the environment, so a run can still choose its
        // own driver.
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/kpx-line-play-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dataDir = pattern;
        m_searchPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::getenv("KPX_RESOURCES"), KPX_GENERATED_RESOURCES});
        engine::WindowOptions options;
        options.windowSize = {360, 640};
        options.dataDir = m_dataDir;
        options.audio = false;
        m_host = std::make_unique<engine::WindowHost>(options);
        ASSERT_TRUE(m_host->isOpen()) << m_host->error();
        SDL_SetEventFilter(kpxtest::onlyScriptedMouse, nullptr);
        m_app = kpxbot::launchIntoLevel(16);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        m_host.reset();
        m_app.reset();
        // TearDown also runs after a skip or a failed mkdtemp; the directory name is then empty
        // and the search paths were never saved, so restoring them would wipe the current ones.
        if (!m_dataDir.empty()) {
            engine::FileUtils::instance().setSearchPaths(m_searchPaths);
            fs::remove_all(m_dataDir);
        }
    }

    kpx_Scene* game() const {
        engine::Scene* running = engine::Director::instance().getRunningScene();
        return running ? dynamic_cast<kpx_Scene*>(running->getChildByTag(kpx_Scene::kSceneTag)) : nullptr;
    }

    // The window pixel that shows a design point (origin bottom left).
    SDL_Point pixelOf(engine::Vec2 point) const {
        const engine::Letterbox box = m_host->letterbox();
        // Scales by the shown picture's size and flips y, as window pixels count from the top.
        // With a 720 x 1280 picture in a 360 x 640 box at 0,0, the point (360, 320) lands on pixel
        // (180, 480).
        return {box.x + static_cast<int>(point.x * static_cast<float>(box.width) / box.picture.width),
                box.y + static_cast<int>((box.picture.height - point.y) * static_cast<float>(box.height) /
                                         box.picture.height)};
    }
    void mouse(Uint32 type, engine::Vec2 point) {
        const SDL_Point at = pixelOf(point);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = m_host->windowId();
            e.motion.which = kScriptedMouse;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = m_host->windowId();
            e.button.which = kScriptedMouse;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        // SDL returns 1 only for a queued event and 0 for one the filter dropped, so this also
        // proves the scripted mouse id passes the filter.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_TRUE(m_host->step());
    }

    std::unique_ptr<engine::WindowHost> m_host;
    std::unique_ptr<AppDelegate> m_app;

private:
    std::string m_dataDir;
    std::vector<std::string> m_searchPaths;
};

TEST_F(DisplayLinePlay, TheMouseDrawsAPathThatSpendsAMove) {
    // The opening goal panel leaves and the board comes to rest.
    for (int frame = 0; frame < 900; ++frame) {
        ASSERT_TRUE(m_host->step());
        const kpx_Scene* scene = game();
        if (scene && scene->isTouchEnabled() && !scene->getHUD()->getChildByTag(kpx_GameLayer::kTargetPanelTag) &&
            kpxbot::Bot::boardAtRest(*scene->getBoard()))
            break;
    }
    // Fetched again because the loop's pointer is local; if the 900 frames ran out, the assertions
    // below fail.
    kpx_Scene* scene = game();
    ASSERT_NE(scene, nullptr);
    const kpx_Atlas& board = *scene->getBoard();
    ASSERT_NE(dynamic_cast<const kpx_LineMode*>(board.getLogic()), nullptr);
    ASSERT_TRUE(kpxbot::Bot::boardAtRest(board));
    const kpxbot::Path path = kpxbot::bestPath(kpxbot::BoardKeys::read(board), {});
    ASSERT_GE(path.size(), 3u);
    const int movesBefore = scene->getHUD()->getMovesLeft();

    mouse(SDL_MOUSEBUTTONDOWN, kpxbot::Bot::screenPoint(board, path[0]));
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 from = kpxbot::Bot::screenPoint(board, path[i - 1]);
        const engine::Vec2 to = kpxbot::Bot::screenPoint(board, path[i]);
        // Three motions per step, at one third, two thirds and the full way, so the last lands on
        // the next piece's centre.
        for (int k = 1; k <= 3; ++k) mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(k) / 3));
    }
    const auto* mode = static_cast<const kpx_LineMode*>(board.getLogic());
    // Checked while the button is still down, since the release empties the line.
    EXPECT_EQ(mode->getLineObjs().size(), path.size());
    mouse(SDL_MOUSEBUTTONUP, kpxbot::Bot::screenPoint(board, path.back()));
    EXPECT_EQ(scene->getHUD()->getMovesLeft(), movesBefore - 1);
    EXPECT_TRUE(mode->getLineObjs().empty());
}

}  // namespace
