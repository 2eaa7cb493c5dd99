// kpx demo: the engine layer at work on a small scene, headless, narrated line by line.
#include <cstdio>

#include "Startup.h"
#include "Verbs.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"

namespace kpx {
namespace {

using namespace engine;

// Called from inside a frame: the host counts frames once they are over.
void say(const HeadlessHost& host, const char* what) {
    std::printf("frame %3llu  %s\n", static_cast<unsigned long long>(host.frames() + 1), what);
}

}  // namespace

// Builds the scene, lets it run for one second and prints what the callbacks see. They hold the
// host by reference, so it has to live until runSeconds returns.
int runDemo(const Options& options) {
    HeadlessOptions hostOptions;
    hostOptions.dataDir = options.get("data", SettingsStore::defaultDirectory());
    HeadlessHost host(hostOptions);
    useGameSearchPaths(options);

    // A value that survives a restart: the store is reopened from disk, as a new process would.
    SettingsStore& store = SettingsStore::instance();
    // The first run finds no value, takes the default 0 and stores 1; each later run with the same
    // directory adds one.
    int runs = store.getIntegerForKey("demo_runs", 0) + 1;
    store.setIntegerForKey("demo_runs", runs);
    store.flush();
    store.close();
    store.open(hostOptions.dataDir);
    std::printf("settings   %s: demo_runs = %d after reopening the store\n", store.filePath().c_str(),
                store.getIntegerForKey("demo_runs", 0));

    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);

    Sprite* ball = Sprite::create();
    ball->setContentSize({40, 40});
    ball->setPosition(100, 640);
    scene->addChild(ball);
    // The steps run one after the other, but the two actions inside Spawn run together. The whole
    // takes 0.5 + 0.25 = 0.75 s and so fits into the one second played below.
    ball->runAction(Sequence::create({
        MoveTo::create(0.5f, {620, 640}),
        CallFunc::create([&] { say(host, "sprite reached the right edge (move to, 0.5 s)"); }),
        Spawn::create({ScaleTo::create(0.25f, 2.0f), FadeOut::create(0.25f)}),
        CallFunc::create([&] { say(host, "sprite scaled up and faded out (spawn, 0.25 s)"); }),
    }));

    // The file has to be registered first, as create looks up "demo_star" by name among the loaded
    // data.
    ArmatureDataManager::instance().addArmatureFileInfo("demo/demo.json");
    Armature* star = Armature::create("demo_star");
    star->setPosition(360, 900);
    scene->addChild(star);
    // Both callbacks are set before play, so that no event of the movement is missed.
    star->getAnimation()->setFrameEventCallFunc([&](ArmatureBone*, const std::string& name, int, int) {
        std::string line = "armature frame event \"" + name + "\"";
        say(host, line.c_str());
    });
    star->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& id) {
        // Other movement events, such as the start, are passed over in silence.
        if (type == MovementEventType::COMPLETE) {
            std::string line = "armature movement \"" + id + "\" complete";
            say(host, line.c_str());
        }
    });
    star->getAnimation()->play("demo_Spin");

    // Game time passes only in here: the actions and the animation set up above advance frame by
    // frame during this call.
    host.runSeconds(1.0);
    std::printf("done       %llu frames, %.2f s of game time; running actions left: %u\n",
                static_cast<unsigned long long>(host.frames()), host.frames() * hostOptions.step,
                ball->numberOfRunningActions());
    return 0;
}

}  // namespace kpx
