#pragma once
// Shared by the display-node tests: the headless engine fixture with the test pictures on the
// search path (tests/resources/nodes/, named "nodes/<file>"), and a touch probe that stands for
// "another handler" in priority and swallowing checks.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/services/FileUtils.h"
#include "support/EngineFixture.h"

namespace kpxtest {

class NodesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_previousSearchPaths = engine::FileUtils::instance().searchPaths();
        const char* resources = std::getenv("KPX_TEST_RESOURCES");
        engine::FileUtils::instance().setSearchPaths({resources ? resources : "tests/resources"});
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(m_previousSearchPaths);
        EngineTest::TearDown();
    }

private:
    std::vector<std::string> m_previousSearchPaths;
};

// Claims every touch and counts what reaches it.
class TouchProbe : public engine::TouchDelegate {
public:
    TouchProbe(int priority, bool swallows) {
        engine::Director::instance().getTouchDispatcher().addTargetedDelegate(this, priority, swallows);
    }
    bool ccTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void ccTouchEnded(engine::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

}  // namespace kpxtest
