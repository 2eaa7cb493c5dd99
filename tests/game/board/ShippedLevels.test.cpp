// Every shipped level builds a board with the shipped tables and animations: pieces, holes and
// overlays where its file puts them, no run among the random pieces, and nothing missing. The
// level map offers exactly the shipped levels, and together they use every kind of content a
// level can have, so that an edit cannot silently drop one.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"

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
    // Levels 1, 2, ... up to the first number without a file.
    static int shippedLevelCount() {
        int n = 0;
        while (engine::FileUtils::instance().isFileExist("kpx_guanqia/" + std::to_string(n + 1) + ".json")) ++n;
        return n;
    }
};

// A goal tile whose successor is damaged by removals too: it needs more than one hit.
bool isLayered(const std::string& tileKey) {
    const Grid tile = kpx_GridData::SharedGridData()->GetGridByKey(tileKey);
    return tile.NextKey != "N" && kpx_GridData::SharedGridData()->GetGridByKey(tile.NextKey).HitByRemove == "Y";
}

// What the loaded level uses, by the names of the expectations below.
std::set<std::string> featuresOf(const kpx_LevelData& level) {
    std::set<std::string> used = {"goal " + std::to_string(level.m_targetType)};
    if (level.m_levelType == 1) used.insert("moves limit");
    if (level.m_levelType == 2) used.insert("time limit");
    for (size_t i = 0; i < level.m_tileCodes.size(); ++i) {
        if (kpx_GridData::SharedGridData()->GetGridByKey(level.m_tileCodes[i]).NullGrid == "Y") {
            used.insert("hole");
            continue;
        }
        const std::string& code = level.m_pieceCodes[i];
        const std::string key = code.substr(0, code.find('#'));
        if (key == "N") used.insert("colour clearer");
        if (kpx_ObjData::SharedGameObjData()->GetOBJByKey(key).HitMode == "2") used.insert("blocker");
        if (code.size() > 2 && code[1] == '#') used.insert(std::string("action ") + code[2]);
        if (level.m_subjoinCodes[i] != "@") used.insert("overlay " + level.m_subjoinCodes[i]);
    }
    for (const auto& [key, percent] : level.m_actionChances) {
        if (percent > 0) used.insert("action " + key);
    }
    if (level.m_targetType == 3) {
        for (const targetNum& goal : level.m_gridTargets) {
            if (isLayered(goal.Key)) used.insert("layered goal tile");
        }
    }
    return used;
}

TEST_F(ShippedLevels, EachBuildsWhatItsFileSays) {
    const int levels = shippedLevelCount();
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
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
    EXPECT_GE(levels, 12);
}

TEST_F(ShippedLevels, TheMapOffersEveryShippedLevel) {
    EXPECT_EQ(kpx_ConfigData::SharedConfigData()->getValueByKey("max_level"), std::to_string(shippedLevelCount()));
}

TEST_F(ShippedLevels, TogetherUseEveryKindOfContent) {
    std::set<std::string> expected = {"moves limit", "time limit", "goal 1", "goal 2", "goal 3",
                                      "hole", "layered goal tile", "blocker", "action B", "action T",
                                      "colour clearer"};
    for (const Subjoin& overlay : kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData()) {
        expected.insert("overlay " + overlay.Key);
    }
    std::set<std::string> used;
    for (int n = 1; n <= shippedLevelCount(); ++n) {
        kpx_LevelData::getInstance()->InitLveleData(n);
        used.merge(featuresOf(*kpx_LevelData::getInstance()));
    }
    for (const std::string& feature : expected) EXPECT_EQ(used.count(feature), 1u) << "no shipped level uses " << feature;
}

}  // namespace
