// Every shipped level builds a board with the shipped tables and animations: pieces, holes and
// overlays where its file puts them, no run among the random pieces, and nothing missing. The
// level map offers exactly the shipped levels, and together they use every kind of content a
// level can have, so that an edit cannot silently drop one.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <rapidjson/document.h>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"

namespace {

using kpxtest::BoardTest;

// Replaces the search paths with one entry, so a file resolves only from the shipped resources,
// and does so before the singletons are renewed and the tables loaded. The helpers give the tests
// the longest chain through a piece and the number of levels.
class ShippedLevels : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::FileUtils::instance().setSearchPaths({kpxtest::shippedResources()});
        freshSingletons();
        loadTables();
    }
    // Takes the longer of the two straight chains, not their sum: a corner of two across and two
    // down counts as 2, not as a run.
    static int longestRun(kpx_Atlas* atlas, kpx_Obj* obj) {
        kpx_RemoveLogic::ObjList across, down;
        atlas->getLogic()->getColChain(obj, across);
        atlas->getLogic()->getRowChain(obj, down);
        return static_cast<int>(std::max(across.size(), down.size()));
    }
    // Levels 1, 2, ... up to the first number without a file.
    static int shippedLevelCount() {
        // Probes n + 1 and stops at the first gap: with files 1, 2 and 4 the result is 2, and
        // level 4 is left out of every test here. No files at all gives 0.
        int n = 0;
        while (engine::FileUtils::instance().isFileExist("kpx_guanqia/" + std::to_string(n + 1) + ".json")) ++n;
        return n;
    }
};

// A goal tile whose successor is damaged by removals too: it needs more than one hit.
bool isLayered(const std::string& tileKey) {
    // A NextKey of "N" means no successor; testing it first keeps "N" from being looked up as a
    // tile.
    const Grid tile = kpx_GridData::SharedGridData()->GetGridByKey(tileKey);
    return tile.NextKey != "N" && kpx_GridData::SharedGridData()->GetGridByKey(tile.NextKey).HitByRemove == "Y";
}

// What the loaded level uses, by the names of the expectations below.
std::set<std::string> featuresOf(const kpx_LevelData& level) {
    // These strings have to match the expected ones in TogetherUseEveryKindOfContent letter for
    // letter.
    std::set<std::string> used = {"goal " + std::to_string(level.m_targetType)};
    if (level.m_removeType == kpx_LevelData::kLineMode) used.insert("line mode");
    if (level.m_levelType == 1) used.insert("moves limit");
    if (level.m_levelType == 2) used.insert("time limit");
    for (size_t i = 0; i < level.m_tileCodes.size(); ++i) {
        // A hole holds neither piece nor overlay on the built board, so whatever codes the file
        // has for that cell must not count as used.
        if (kpx_GridData::SharedGridData()->GetGridByKey(level.m_tileCodes[i]).NullGrid == "Y") {
            used.insert("hole");
            continue;
        }
        const std::string& code = level.m_pieceCodes[i];
        // The key is the part before '#', or the whole code without one: "A#B" has the key "A" and
        // adds "action B" below.
        const std::string key = code.substr(0, code.find('#'));
        if (key == "N") used.insert("colour clearer");
        if (kpx_ObjData::SharedGameObjData()->GetOBJByKey(key).HitMode == "2") used.insert("blocker");
        if (code.size() > 2 && code[1] == '#') used.insert(std::string("action ") + code[2]);
        if (level.m_subjoinCodes[i] != "@") used.insert("overlay " + level.m_subjoinCodes[i]);
    }
    // An action also counts when the level can only bring it in by chance; an entry of 0 percent
    // never does.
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
        // A fixed seed per level repeats the same random pieces on each run, so a failure can be
        // reproduced. The log capture starts before the build to catch what loading logs.
        engine::HeadlessHost::seed(n);
        engine::LogCapture log;
        kpxtest::RecordingAtlas* atlas = buildBoard(n);
        const kpx_LevelData* data = kpx_LevelData::getInstance();
        ASSERT_EQ(atlas->getCols() * atlas->getRows(), static_cast<int>(data->m_tileCodes.size()));
        for (int r = 0; r < atlas->getRows(); ++r) {
            for (int c = 0; c < atlas->getCols(); ++c) {
                // Codes are stored row by row: with 9 columns, row 2, column 3 is index 21.
                const size_t i = static_cast<size_t>(r * atlas->getCols() + c);
                const std::string& code = data->m_pieceCodes[i];
                const bool hole = atlas->getGrid(r, c)->getIsNull();
                kpx_Obj* obj = atlas->getObj(r, c);
                EXPECT_EQ(obj != nullptr, !hole && code != " " && code != "Z") << r << ", " << c << describe(atlas);
                // "@" leaves the piece to chance, so only its chains can be checked: 2 passes, 3
                // fails. Any other code names its piece, which must have that key.
                if (obj && code == "@") {
                    EXPECT_LE(longestRun(atlas, obj), 2) << r << ", " << c << describe(atlas);
                } else if (obj) {
                    EXPECT_EQ(obj->getRecord().Key, code.substr(0, code.find('#')));
                }
                EXPECT_EQ(atlas->getSubjoin(r, c) != nullptr, !hole && data->m_subjoinCodes[i] != "@");
            }
        }
        // Gives animations started after the build time to log a missing armature or movement.
        frames(30);
        EXPECT_EQ(log.count("kpx_LevelData"), 0) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.count("no armature named"), 0) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.count("no movement"), 0) << ::testing::PrintToString(log.lines());
        // Clears this level's board and pooled armatures so that the next level starts without
        // them.
        atlas->removeFromParent();
        kpx_MyArmaturePool::SharedArmaturePool()->deleteArmature();
        frames(1);
    }
    // Without a minimum, an empty levels directory would pass, as the loop would never run.
    EXPECT_GE(levels, 12);
}

TEST_F(ShippedLevels, TheMapOffersEveryShippedLevel) {
    EXPECT_EQ(kpx_ConfigData::SharedConfigData()->getValueByKey("max_level"), std::to_string(shippedLevelCount()));
}

TEST_F(ShippedLevels, TogetherUseEveryKindOfContent) {
    std::set<std::string> expected = {"moves limit", "time limit", "goal 1", "goal 2", "goal 3",
                                      "hole", "layered goal tile", "blocker", "action B", "action T",
                                      "colour clearer", "line mode"};
    // Overlays come from the shipped table, so a new row there fails this test until some level
    // uses it.
    for (const Subjoin& overlay : kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData()) {
        expected.insert("overlay " + overlay.Key);
    }
    std::set<std::string> used;
    for (int n = 1; n <= shippedLevelCount(); ++n) {
        // Each load refills the one shared instance, so its features are collected before the next
        // load.
        kpx_LevelData::getInstance()->InitLveleData(n);
        used.merge(featuresOf(*kpx_LevelData::getInstance()));
    }
    // The check goes one way: a feature in use but not expected does not fail.
    for (const std::string& feature : expected) EXPECT_EQ(used.count(feature), 1u) << "no shipped level uses " << feature;
}

// A line level's tutorial shows one straight path between its two '1' cells, through cells shown
// through the dim, whose fruit the level file gives by key, all of one colour: the path the
// finger shows can be drawn. The first line level has one (line mode is taught where it first
// comes); later line levels may have none.
TEST_F(ShippedLevels, EachLineLevelShowsAPathItsBoardHoldsInItsTutorial) {
    int lineLevels = 0, taught = 0;
    kpx_UINameUtil::sharedUINameUtil()->initData();
    for (int n = 1; n <= shippedLevelCount(); ++n) {
        const kpx_LevelData* level = kpx_LevelData::getInstance();
        kpx_LevelData::getInstance()->InitLveleData(n);
        if (level->m_removeType != kpx_LevelData::kLineMode) continue;
        ++lineLevels;
        SCOPED_TRACE("level " + std::to_string(n));
        char name[64];
        std::snprintf(name, sizeof name, "kpx_Doc_JSON/tutorial_%04d.json", n);
        engine::FileUtils& files = engine::FileUtils::instance();
        const std::string text = files.getStringFromFile(files.fullPathForFilename(name));
        // Only later line levels may lack a tutorial. For the first, lineLevels is already 1, so
        // an empty text goes on and fails the assertion on the parsed document.
        if (text.empty() && lineLevels > 1) continue;
        ++taught;
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("steps") && doc["steps"].IsArray() && !doc["steps"].Empty()) << name;
        const rapidjson::Value& step = doc["steps"][0];
        ASSERT_TRUE(step.HasMember("disabledGemsArray") && step.HasMember("hintOverlay"));
        EXPECT_FALSE(kpx_UINameUtil::sharedUINameUtil()->getUIName(step["hintOverlay"]["tutorialText"].GetString()).empty());
        const int cols = static_cast<int>(level->GetViewSize().width);
        const rapidjson::Value& marks = step["disabledGemsArray"];
        ASSERT_EQ(static_cast<int>(marks.Size()), static_cast<int>(level->GetViewSize().height));
        std::vector<std::pair<int, int>> ends;
        // One string per row, one character per column; the row count and each row's length are
        // asserted before a mark is read.
        const auto markAt = [&](int r, int c) { return marks[r].GetString()[c]; };
        for (rapidjson::SizeType r = 0; r < marks.Size(); ++r) {
            ASSERT_EQ(static_cast<int>(marks[r].GetStringLength()), cols);
            for (int c = 0; c < cols; ++c)
                if (markAt(r, c) == '1') ends.emplace_back(r, c);
        }
        ASSERT_EQ(ends.size(), 2u);
        const int dr = ends[1].first - ends[0].first;
        const int dc = ends[1].second - ends[0].second;
        // The number of moves between the ends, so the path has steps + 1 cells and at least
        // three. Ends (0, 0) and (1, 3) are refused: neither straight nor diagonal.
        const int steps = std::max(std::abs(dr), std::abs(dc));
        ASSERT_TRUE(steps >= 2 && (dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc))) << "not a straight path";
        // Only the first character counts, so a piece with an action still matches its colour. A
        // random "@" is refused, as its colour is not known beforehand.
        const std::string colour = level->m_pieceCodes[ends[0].first * cols + ends[0].second].substr(0, 1);
        EXPECT_NE(colour.find_first_of("ABCDEF"), std::string::npos);
        for (int i = 0; i <= steps; ++i) {
            // Dividing first gives a unit step of -1, 0 or 1, exact because of the assertion
            // above. Ends (1, 4) and (3, 2) give steps = 2 and the cells (1, 4), (2, 3), (3, 2).
            const int r = ends[0].first + dr / steps * i;
            const int c = ends[0].second + dc / steps * i;
            EXPECT_TRUE(markAt(r, c) == '0' || markAt(r, c) == '1') << r << "," << c;
            EXPECT_EQ(level->m_pieceCodes[r * cols + c].substr(0, 1), colour) << r << "," << c;
        }
    }
    EXPECT_GE(taught, 3);
    // At least one line level has to go without a tutorial.
    EXPECT_GT(lineLevels, taught);
}

}  // namespace
