#pragma once
// Points the asset search path at the test resources and empties the armature data store, for the
// lifetime of the guard; restores the previous search path and empties the store again afterwards,
// so no test sees another test's animation files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/services/FileUtils.h"

namespace kpxtest {

class ArmatureResources {
public:
    ArmatureResources() : m_previous(engine::FileUtils::instance().searchPaths()) {
        const char* resources = std::getenv("KPX_TEST_RESOURCES");
        EXPECT_NE(resources, nullptr) << "KPX_TEST_RESOURCES is not set (run through ctest)";
        engine::FileUtils::instance().setSearchPaths({resources ? resources : "tests/resources"});
        engine::ArmatureDataManager::instance().purge();
    }
    ~ArmatureResources() {
        engine::ArmatureDataManager::instance().purge();
        engine::FileUtils::instance().setSearchPaths(m_previous);
    }
    ArmatureResources(const ArmatureResources&) = delete;
    ArmatureResources& operator=(const ArmatureResources&) = delete;

    static std::string path(const std::string& name) {
        return engine::FileUtils::instance().fullPathForFilename(name);
    }

private:
    std::vector<std::string> m_previous;
};

}  // namespace kpxtest
