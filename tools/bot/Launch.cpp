#include "Launch.h"

#include "engine/core/Director.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"

namespace kpxbot {

std::unique_ptr<AppDelegate> launchIntoLevel(int level) {
    auto app = std::make_unique<AppDelegate>();
    app->run();
    kpx_UserData::sharedUserData()->CurrentLevel = level;
    engine::Director::instance().replaceScene(kpx_Scene::scene());
    return app;
}

}  // namespace kpxbot
