#pragma once
// Shared by the data tests: the game's data singletons start fresh and read their files from
// a scratch directory (files a test writes) and then from tests/resources/game/data/ (the
// fixture tables and levels); singletons and search paths are restored afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"
#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"

namespace kpxtest {

// Deletes the data singletons; the next accessor call creates an empty one. The config table
// reads its file as it is created, so only its own tests reset it.
inline void resetGameData() {
    delete kpx_ObjData::SharedGameObjData();
    delete kpx_GridData::SharedGridData();
    delete kpx_SubjoinData::SharedGameSubjoinData();
    delete kpx_ActionData::SharedActionData();
    delete kpx_LevelData::getInstance();
    delete kpx_UINameUtil::sharedUINameUtil();
}

inline std::string testResources() {
    const char* resources = std::getenv("KPX_TEST_RESOURCES");
    return resources ? resources : "tests/resources";
}

inline std::string shippedResources() {
    const char* resources = std::getenv("KPX_RESOURCES");
    return resources ? resources : "Resources";
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kpx-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        m_previousSearchPaths = engine::FileUtils::instance().searchPaths();
        useSearchPaths({m_scratch, testResources() + "/game/data"});
    }
    void TearDown() override {
        resetGameData();
        engine::FileUtils::instance().setSearchPaths(m_previousSearchPaths);
        for (const std::string& file : m_written) ::unlink(file.c_str());
        for (auto it = m_directories.rbegin(); it != m_directories.rend(); ++it) ::rmdir(it->c_str());
        ::rmdir(m_scratch.c_str());
    }

    // Fresh singletons that read from `paths`.
    void useSearchPaths(std::vector<std::string> paths) {
        resetGameData();
        engine::FileUtils::instance().setSearchPaths(std::move(paths));
    }

    void loadTables() {
        kpx_GridData::SharedGridData()->initData();
        kpx_ObjData::SharedGameObjData()->initData();
        kpx_SubjoinData::SharedGameSubjoinData()->initData();
        kpx_ActionData::SharedActionData()->initData();
    }

    // Writes `bytes` to the scratch directory under `name` ("dir/file" makes "dir") and returns
    // the absolute path.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            const std::string directory = m_scratch + "/" + name.substr(0, slash);
            if (::mkdir(directory.c_str(), 0700) == 0) m_directories.push_back(directory);
        }
        const std::string path = m_scratch + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        m_written.push_back(path);
        return path;
    }

    std::string m_scratch;

private:
    std::vector<std::string> m_previousSearchPaths;
    std::vector<std::string> m_written;
    std::vector<std::string> m_directories;
};

}  // namespace kpxtest
