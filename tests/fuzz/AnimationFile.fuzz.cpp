// Animation files: the bytes as an animation file, every armature it defines built and shown in a
// running scene, and each of its movements played for half a second.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"

// Reads one input twice: the manager registers the scratch file by its path, and
// parseAnimationFile reads the same bytes to learn which names to play. Unless both accept it, the
// run ends before a host or scene exists. Otherwise the armatures take turns in one scene, each
// removed before the next is created.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    const std::string path = kpxfuzz::writeScratch("kpx_fuzz/fuzz.ExportJson", data, size);
    engine::ArmatureDataManager& manager = engine::ArmatureDataManager::instance();
    // The manager outlives a run, and the early return below skips the closing purge, so each
    // input clears it first.
    manager.purge();
    std::vector<engine::ArmatureDef> armatures;
    std::string error;
    if (!manager.addArmatureFileInfo(path) ||
        !engine::parseAnimationFile(std::string(reinterpret_cast<const char*>(data), size), armatures, error))
        return 0;
    {
        engine::HeadlessHost host;
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        for (const engine::ArmatureDef& def : armatures) {
            engine::Armature* armature = engine::Armature::create(def.name);
            scene->addChild(armature);
            for (const engine::MovementDef& movement : def.movements) {
                armature->getAnimation()->play(movement.name);
                host.runFrames(30);
            }
            armature->removeFromParent();
        }
        // The director is reset while the host still exists; the host goes at the closing brace,
        // before the definitions are purged.
        engine::Director::instance().reset();
    }
    manager.purge();
    return 0;
}
