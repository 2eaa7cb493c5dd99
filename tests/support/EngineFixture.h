#pragma once
// The headless engine fixture: a fresh Director with a 720 x 1280 frame, a fixed 1/60 s step and a
// running empty scene; everything is reset after each test. `journal` outlives the scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"

namespace kpxtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<engine::HeadlessHost>();
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
    }
    void TearDown() override { host.reset(); }

    engine::Director& director() { return engine::Director::instance(); }
    void frames(int n) { host->runFrames(n); }

    // For probes that record into it: it outlives the scene, which is torn down after each test.
    std::vector<std::string> journal;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Scene* scene = nullptr;  // owned by the Director
};

}  // namespace kpxtest
