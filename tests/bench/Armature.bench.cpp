// Armature costs: a frame of 100 armatures each playing a looping movement with frame events.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/FileUtils.h"

using namespace engine;

namespace {

// A 30-frame looping movement on four tweened bones (one key frame swaps the picture), with an
// event every 5 frames.
std::string benchFile() {
    // Every piece after the first puts its comma in front, so the joined lists carry no trailing
    // comma, which JSON does not allow.
    std::string bones, tracks, events;
    for (int b = 0; b < 4; ++b) {
        std::string name = "\"bone" + std::to_string(b) + "\"";
        bones += std::string(b ? "," : "") + "{\"name\": " + name + ", \"picture\": \"kpx_effect/kpx_bench/bench_bone.png\", \"z\": " + std::to_string(b) + "}";
        tracks += std::string(b ? "," : "") + "{\"bone\": " + name +
                  ", \"frames\": [{\"frame\": 0}, {\"frame\": 15, \"x\": 10, \"scaleX\": 2, \"rotation\": 90, \"opacity\": 0},"
                  " {\"frame\": 20, \"picture\": \"kpx_effect/kpx_bench/bench_bone_lit.png\"}, {\"frame\": 30}]}";
    }
    // Both ends are included, so there are seven events, at 0, 5, 10, 15, 20, 25 and 30; the last
    // one falls on the movement's duration.
    for (int f = 0; f <= 30; f += 5) events += std::string(f ? "," : "") + "{\"frame\": " + std::to_string(f) + ", \"name\": \"e\"}";
    return "{\"armatures\": [{\"name\": \"bench\", \"width\": 80, \"height\": 80, \"bones\": [" + bones +
           "], \"movements\": [{\"name\": \"bench_Loop\", \"duration\": 30, \"loop\": true, \"tracks\": [" + tracks +
           "], \"events\": [" + events + "]}]}]}";
}

// 100 armatures stepped over one second (60 frames) per iteration.
void BM_HundredArmaturesWithFrameEventsForOneSecond(benchmark::State& state) {
    HeadlessHost host;
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/kpx_armature_bench.json";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        const std::string text = benchFile();
        std::fwrite(text.data(), 1, text.size(), f);
        // The text is buffered until the file is closed, so this has to come before the load
        // below.
        std::fclose(f);
    }
    if (!ArmatureDataManager::instance().addArmatureFileInfo(path)) {
        state.SkipWithError("cannot load the benchmark's animation file");
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        return;
    }
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    // Both call-backs below add to this one counter, so the reported rate covers frame events and
    // movement events together.
    long events = 0;
    for (int i = 0; i < 100; ++i) {
        Armature* armature = Armature::create("bench");
        armature->getAnimation()->setFrameEventCallFunc([&events](ArmatureBone*, const std::string&, int, int) { ++events; });
        armature->getAnimation()->setMovementEventCallFunc([&events](Armature*, MovementEventType, const std::string&) { ++events; });
        scene->addChild(armature);
        armature->getAnimation()->play("bench_Loop");
    }
    // One frame goes by untimed, so the work of the first step stays out of the measurement; its
    // events still count.
    host.step();
    for (auto _ : state) host.runFrames(60);
    // An item is one armature stepped by one frame, so an iteration processes 100 * 60 = 6000 of
    // them.
    state.SetItemsProcessed(state.iterations() * 100 * 60);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    // The library may call this function several times with growing iteration counts. The manager
    // is shared by the process, so its data is dropped here and each call loads the file afresh.
    ArmatureDataManager::instance().purge();
    std::remove(path.c_str());
}
BENCHMARK(BM_HundredArmaturesWithFrameEventsForOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
