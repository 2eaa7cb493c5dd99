// Every shipped level builds a board with the shipped tables and animations: pieces, holes and
// overlays where its file puts them, no run among the random pieces, and nothing missing.

#include <gtest/gtest.h>

#include <filesystem>

#include "BoardFixture.h"
#include "engine/core/Log.h"

namespace {

using kpxtest::BoardTest;

class ShippedLevels : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::FileUtils::instance().setSearchPaths({kpxtest::shippedResources()});
        freshSingletons();
        loadTables();
    }
    static int longestRun(kpx_Atlas* atlas, kpx_Obj* obj) {
        kpx_RemoveLogic::ObjList across, down;
        atlas->getLogic()->getColChain(obj, across);
        atlas->getLogic()->getRowChain(obj, down);
        return static_cast<int>(std::max(across.size(), down.size()));
    }
};

TEST_F(ShippedLevels, EachBuildsWhatItsFileSays) {
    int levels = 0;
    for (int n = 1; engine::FileUtils::instance().isFileExist("kpx_guanqia/" + std::to_string(n) + ".json"); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ++levels;
        engine::HeadlessHost::seed(n);
        engine::LogCapture log;
        kpxtest::RecordingAtlas* atlas = buildBoard(n);
        const kpx_LevelData* data = kpx_LevelData::getInstance();
        ASSERT_EQ(atlas->getCols() * atlas->getRows(), static_cast<int>(data->m_tileCodes.size()));
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                const size_t i = static_cast<size_t>(r * atlas->getCols() + c);
                const std::string& code = data->m_pieceCodes[i];
                const bool hole = atlas->getGrid(r, c)->getIsNull();
                kpx_Obj* obj = atlas->getObj(r, c);
                EXPECT_EQ(obj != nullptr, !hole && code != " " && code != "Z") << r << ", " << c << describe(atlas);
                if (obj && code == "@") {
                    EXPECT_LE(longestRun(atlas, obj), 2) << r << ", " << c << describe(atlas);
                } else if (obj) {
                    EXPECT_EQ(obj->getRecord().Key, code.substr(0, code.find('#')));
                }
                EXPECT_EQ(atlas->getSubjoin(r, c) != nullptr, !hole && data->m_subjoinCodes[i] != "@");
            }
        }
        frames(30);
        EXPECT_EQ(log.count("kpx_LevelData"), 0) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.count("no armature named"), 0) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.count("no movement"), 0) << ::testing::PrintToString(log.lines());
        atlas->removeFromParent();
        kpx_MyArmaturePool::SharedArmaturePool()->deleteArmature();
        frames(1);
    }
    EXPECT_GE(levels, 7);
}

}  // namespace
