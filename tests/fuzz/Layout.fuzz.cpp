// Layout files: the bytes as a layout, its widget tree built and shown in a running scene, and
// every animation it names played for a second.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    const std::string path = kpxfuzz::writeScratch("Fuzz_UI.ExportJson", data, size);
    engine::ui::LayoutReader& reader = engine::ui::LayoutReader::instance();
    reader.purge();
    {
        engine::HeadlessHost host;
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        if (engine::ui::Widget* root = reader.widgetFromFile(path)) {
            scene->addChild(root);
            for (const engine::ui::AnimationDef& animation : reader.layoutFromFile(path)->animations)
                engine::ui::UIAnimationManager::instance().playAnimation(path, animation.name);
            host.runFrames(60);
        }
        engine::ui::UIAnimationManager::instance().stopAll();
        engine::Director::instance().reset();
    }
    reader.purge();
    return 0;
}
