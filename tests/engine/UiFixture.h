#pragma once
// The UI test fixture: the headless engine with the test resources on the search path, helpers to
// load a layout into a touch group and to record widget events; the layout cache and every UI
// animation are dropped after each test.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIAnimation.h"
#include "support/EngineFixture.h"

namespace kpxtest {

inline const char* touchEventName(engine::ui::TouchEventType type) {
    using engine::ui::TouchEventType;
    switch (type) {
    case TouchEventType::BEGAN: return "BEGAN";
    case TouchEventType::MOVED: return "MOVED";
    case TouchEventType::ENDED: return "ENDED";
    case TouchEventType::CANCELED: return "CANCELED";
    }
    return "?";
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_savedPaths = engine::FileUtils::instance().searchPaths();
        const char* resources = std::getenv("KPX_TEST_RESOURCES");
        ASSERT_NE(resources, nullptr) << "KPX_TEST_RESOURCES is not set (CTest sets it)";
        engine::FileUtils::instance().setSearchPaths({resources});
    }
    void TearDown() override {
        engine::ui::UIAnimationManager::instance().stopAll();
        engine::ui::LayoutReader::instance().purge();
        engine::FileUtils::instance().setSearchPaths(m_savedPaths);
        EngineTest::TearDown();
        engine::ui::UIAnimationManager::instance().purge();
    }

    // A touch group at the priority, added to the scene, holding the layout's tree (if it loads).
    engine::ui::TouchGroup* loadGroup(const std::string& file, int priority = -1280) {
        engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
        group->setTouchPriority(priority);
        if (engine::ui::Widget* root = engine::ui::LayoutReader::instance().widgetFromFile(file)) group->addWidget(root);
        scene->addChild(group);
        return group;
    }

    template <class T = engine::ui::Widget>
    T* find(engine::ui::TouchGroup* group, const std::string& name) {
        return dynamic_cast<T*>(group->getWidgetByName(name));
    }

    // Records "<widget name>:<EVENT>" for every touch event of the widget.
    void record(engine::ui::Widget* widget) {
        widget->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEventType type) {
            events.push_back(sender->getName() + ":" + touchEventName(type));
        });
    }

    // The world point at a fraction of the widget's content rectangle ((0.5, 0.5): its centre).
    static engine::Vec2 pointIn(const engine::ui::Widget* widget, engine::Vec2 fraction = {0.5f, 0.5f}) {
        engine::Size size = widget->getContentSize();
        return widget->convertToWorldSpace({size.width * fraction.x, size.height * fraction.y});
    }

    std::vector<std::string> events;

private:
    std::vector<std::string> m_savedPaths;
};

}  // namespace kpxtest
