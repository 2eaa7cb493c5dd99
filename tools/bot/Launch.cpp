/*
 * Runs the app delegate and hands it to the caller; for a level, CurrentLevel is written before
 * the game scene is built and replaces the current one.
 */
#include "Launch.h"

#include "engine/core/Director.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"

namespace kpxbot {

std::unique_ptr<AppDelegate> launch() {
    auto app = std::make_unique<AppDelegate>();
    app->run();
    return app;
}

std::unique_ptr<AppDelegate> launchIntoLevel(int level) {
    std::unique_ptr<AppDelegate> app = launch();
    kpx_UserData::sharedUserData()->CurrentLevel = level;
    engine::Director::instance().replaceScene(kpx_Scene::scene());
    return app;
}

}  // namespace kpxbot
