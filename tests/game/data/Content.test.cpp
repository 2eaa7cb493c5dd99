// The shipped tables and levels in Resources/: every row parses with its columns, every key a
// row or a level names exists, and every level up to "max_level" loads without complaint.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HCSVFile.h"
#include "data/DataFixture.h"
#include "engine/core/Log.h"
#include "kpx_ConfigData.h"

namespace {

// The first ```json block of the authors' documentation that holds a level.
std::string documentedLevel() {
    // A document that can't be opened leaves the text empty, so the search finds no fence and the
    // function falls through to the empty result.
    for (const char* doc : {"/FORMATS.md"}) {
        std::ifstream in(kpxtest::shippedResources() + doc);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // The search resumes one character past the last opening fence, so blocks are tried in
        // document order until one mentions "board".
        for (size_t at = s.find("```json\n"); at != std::string::npos; at = s.find("```json\n", at + 1)) {
            // The opening fence with its line feed is 8 characters long, so begin is the first
            // character of the block's own text.
            const size_t begin = at + 8;
            // Without a closing fence, find gives npos and the count stays larger than the rest of
            // the text, so substr takes everything up to the end.
            const std::string block = s.substr(begin, s.find("```", begin) - begin);
            if (block.find("\"board\"") != std::string::npos) return block;
        }
    }
    // Empty means no level sample was found; the test that uses this asserts on it before writing
    // a level file.
    return {};
}

// The member pointer picks the field that serves as key, since ObjAction calls its key ActionKey
// and the other records call theirs Key. The result is a set, so a key that two rows share appears
// once and goes unnoticed here.
template <class Record>
std::set<std::string> keysOf(const std::vector<Record>& rows, std::string Record::*key) {
    std::set<std::string> keys;
    for (const Record& row : rows) keys.insert(row.*key);
    return keys;
}

// Loads the four record tables from the shipped resources and keeps their keys, so that a test can
// ask whether a key has a row. Asking the tables themselves would not tell, because a lookup of an
// unknown key answers with the last row.
class ShippedContent : public kpxtest::DataTest {
protected:
    // The order matters: the base class saves the previous search paths, useSearchPaths then drops
    // the singletons and sets the new paths, and loadTables reads through those paths. The key
    // sets are copies taken after that.
    void SetUp() override {
        DataTest::SetUp();
        // This replaces the scratch and fixture directories set by the base class, so a fixture
        // table can't stand in for a shipped one.
        useSearchPaths({kpxtest::shippedResources()});
        loadTables();
        pieces = keysOf(kpx_ObjData::SharedGameObjData()->GetOBJData(), &OBJ::Key);
        tiles = keysOf(kpx_GridData::SharedGridData()->GetGridData(), &Grid::Key);
        overlays = keysOf(kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData(), &Subjoin::Key);
        actions = keysOf(kpx_ActionData::SharedActionData()->GetActionData(), &ObjAction::ActionKey);
    }
    void TearDown() override {
        // resetGameData leaves the config table alone, so it is deleted here. The accessor creates
        // a table if there is none, and creating it reads the prices, which is why they are zeroed
        // after the delete and not before. The search paths are still the shipped ones at this
        // point.
        delete kpx_ConfigData::SharedConfigData();
        for (int& price : kpx_ConfigData::gold) price = 0;
        DataTest::TearDown();
    }

    // atoi gives 0 for an empty or non-numeric value, and the level loop would then run zero times
    // and pass; the test of the rows asked for by key therefore requires at least 1.
    int maxLevel() { return std::atoi(kpx_ConfigData::SharedConfigData()->getValueByKey("max_level").c_str()); }

    std::set<std::string> pieces, tiles, overlays, actions;
};

// Reads the raw cells instead of the records, because a record made from a short row just has
// empty last fields and would hide the missing columns.
TEST_F(ShippedContent, EveryRowOfEveryTableHasItsColumns) {
    struct Table {
        const char* file;
        size_t columns;
    };
    for (const Table& t : {Table{"kpxGameObj.csv", 23}, Table{"kpxGrid.csv", 12}, Table{"kpxSubjoin.csv", 14},
                           Table{"kpxAction.csv", 4}, Table{"kpxconfig.csv", 3}, Table{"kpxTutorial.csv", 2}}) {
        HCSVFile reader;
        reader.openFile((std::string("kpx_Doc_CSV/") + t.file).c_str());
        // openFile returns true for a missing file too, so the row count is what reveals one. Row
        // 0 is the header, hence a usable table has at least two rows.
        ASSERT_GT(reader.getRows().size(), 1u) << t.file;
        for (size_t row = 0; row < reader.getRows().size(); ++row) {
            const std::vector<std::string>& cells = reader.getRows()[row];
            EXPECT_EQ(cells.size(), t.columns) << t.file << " row " << row;
            for (const std::string& cell : cells)
                EXPECT_EQ(cell.find('\r'), std::string::npos) << t.file << " row " << row << ": CRLF line ends";
        }
    }
}

// Checks the references between the tables. A misspelt key would otherwise go unnoticed in play,
// since its lookup quietly gives the last row of the table.
TEST_F(ShippedContent, FlagsAreYOrNAndEveryReferencedKeyExists) {
    auto flag = [](const std::string& value) { return value == "Y" || value == "N"; };
    for (const OBJ& p : kpx_ObjData::SharedGameObjData()->GetOBJData()) {
        for (const std::string* f : {&p.CanMatch, &p.CanMove, &p.CanFall, &p.HitsNeighbours, &p.HitsNeighboursOnKill,
                                     &p.HitsTile, &p.CanHostSpecial, &p.MakesSpecial, &p.CanBeBlasted,
                                     &p.CanCarryAction})
            EXPECT_TRUE(flag(*f)) << p.Key;
        // "N" is accepted before the key set is asked. It means that there is no such piece,
        // although a piece with the key "N" exists as well.
        EXPECT_TRUE(p.RemoveTo == "N" || pieces.count(p.RemoveTo)) << p.Key;
        EXPECT_TRUE(p.CompoundKey == "N" || pieces.count(p.CompoundKey)) << p.Key;
        // "B" is the key of a real piece and passes the check above, so it needs this one of its
        // own.
        EXPECT_NE(p.CompoundKey, "B") << p.Key << ": \"B\" in CompoundKey means no merging, not piece B";
        EXPECT_TRUE(p.RemoveMode == "1" || p.RemoveMode == "2") << p.Key;
        EXPECT_TRUE(p.HitMode == "2" || p.HitMode == "3") << p.Key;
        // Comparing the two conditions tests both directions: a row "A" without an animation file
        // fails, and so does a row "Z" that names one.
        EXPECT_EQ(p.AnimFile == "N", p.Key == "Z") << p.Key << ": only the Z row has no animation file";
        EXPECT_FALSE(p.ArmatureName.empty()) << p.Key;
    }
    for (const Grid& g : kpx_GridData::SharedGridData()->GetGridData()) {
        for (const std::string* f : {&g.NullGrid, &g.TileCanFall, &g.HitByRemove}) EXPECT_TRUE(flag(*f)) << g.Key;
        EXPECT_TRUE(g.NextKey == "N" || tiles.count(g.NextKey)) << g.Key;
        // HitKey names a piece, not a tile, so it is looked up among the piece keys.
        EXPECT_TRUE(g.HitKey == "ALL" || pieces.count(g.HitKey)) << g.Key;
        // The file and the armature come as a pair: either both are "N" or neither is.
        EXPECT_EQ(g.AnimFile == "N", g.ArmatureName == "N") << g.Key;
    }
    for (const Subjoin& s : kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData()) {
        for (const std::string* f : {&s.OverSwappable, &s.OverCanFall, &s.OverCanReceive, &s.OverHitByRemove,
                                     &s.OverPassHit})
            EXPECT_TRUE(flag(*f)) << s.Key;
        EXPECT_TRUE(s.NextKey == "N" || overlays.count(s.NextKey)) << s.Key;
        EXPECT_NE(s.AnimFile, "N") << s.Key;
        // A row with this key could not be told from an empty overlay cell, which the level test
        // accepts without a lookup.
        EXPECT_NE(s.Key, "@") << "\"@\" means no overlay in level files";
    }
}

TEST_F(ShippedContent, TheRowsTheGameAsksForByKeyExist) {
    kpx_ObjData* table = kpx_ObjData::SharedGameObjData();
    const char* colours[6][2] = {{"A", "kpx_hong"}, {"B", "kpx_huang"}, {"C", "kpx_lan"},
                                 {"D", "kpx_lv"},   {"E", "kpx_zi"},    {"F", "kpx_cheng"}};
    for (const auto& [key, anim] : colours) {
        // The key is asserted before the lookup; were "A" missing, GetOBJByKey would return the
        // last row and the next line would report a wrong animation instead of a missing key.
        ASSERT_TRUE(pieces.count(key)) << key;
        EXPECT_EQ(table->GetOBJByKey(key).AnimName, anim);
    }
    ASSERT_TRUE(pieces.count("N"));
    EXPECT_EQ(table->GetOBJByKey("N").AnimName, "kpx_caiqiu");
    EXPECT_EQ(table->GetOBJData().back().Key, "Z") << "an unknown piece key reads as the inert last row";
    EXPECT_TRUE(tiles.count("X"));
    // The last row is the fallback of the tile table too, so an unknown tile key reads as "X" as
    // long as that row stays last.
    EXPECT_EQ(kpx_GridData::SharedGridData()->GetGridData().back().Key, "X");
    for (const char* key : {"B", "T", "LIUXING", "CaiqiuBoom"}) EXPECT_TRUE(actions.count(key)) << key;
    EXPECT_EQ(kpx_ActionData::SharedActionData()->GetObjActionByKey("B").ArmatureName, "kpx_zhadan");
    EXPECT_EQ(kpx_ActionData::SharedActionData()->GetObjActionByKey("T").ArmatureName, "kpx_jiashi");

    // This call has to come before the prices are read: they are filled when the config table is
    // created, and the teardown of an earlier test left them at 0.
    kpx_ConfigData* config = kpx_ConfigData::SharedConfigData();
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(kpx_ConfigData::gold[kind], 0) << kind;
    for (const char* key : {"chuizi", "chanzi", "daodan", "pingzi"}) EXPECT_FALSE(config->getValueByKey(key).empty());
    EXPECT_GT(std::atoi(config->getValueByKey("speed").c_str()), 0) << "the fall factor divides by it";
    EXPECT_GE(maxLevel(), 1);
}

TEST_F(ShippedContent, EveryLevelLoadsCleanlyAndNamesOnlyKnownKeys) {
    for (int n = 1; n <= maxLevel(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // A refused file keeps the previous level, and a goal list the level doesn't use isn't
        // cleared. With a fresh instance for each level, nothing from level n - 1 can pass for
        // level n.
        delete kpx_LevelData::getInstance();
        engine::LogCapture log;
        kpx_LevelData* level = kpx_LevelData::getInstance();
        level->InitLveleData(n);
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());

        const size_t cells = static_cast<size_t>(level->GetViewSize().width * level->GetViewSize().height);
        // A file without a board object loads as an empty board. The loop over the cells would
        // then check nothing, so the test stops here.
        ASSERT_GT(cells, 0u);
        EXPECT_LE(cells, static_cast<size_t>(kpx_LevelData::kMaxCells));
        for (size_t i = 0; i < cells; ++i) {
            const std::string& tile = level->m_tileCodes[i];
            const std::string& piece = level->m_pieceCodes[i];
            const std::string& overlay = level->m_subjoinCodes[i];
            EXPECT_TRUE(tiles.count(tile)) << "cell " << i << " tile " << tile;
            // "A#B" gives the key "A". Without a '#', find gives npos and the whole code is the
            // key, as with "AB".
            const std::string key = piece.substr(0, piece.find('#'));
            EXPECT_TRUE(piece == "@" || piece == " " || pieces.count(key)) << "cell " << i << " piece " << piece;
            // In "A#T" the '#' is at index 1 and the action starts at index 2, which leaves "T" to
            // compare.
            if (piece.size() > 2 && piece[1] == '#') {
                EXPECT_TRUE(piece.substr(2) == "B" || piece.substr(2) == "T") << piece;
            }
            EXPECT_TRUE(overlay == "@" || overlays.count(overlay)) << "cell " << i << " overlay " << overlay;
        }
        EXPECT_TRUE(level->m_levelType == 1 || level->m_levelType == 2);
        EXPECT_GT(level->m_levelCondition, 0);
        ASSERT_TRUE(level->m_targetType >= 1 && level->m_targetType <= 3);
        // Target type 2 counts pieces and type 3 counts tiles. Type 1 is a plain number in
        // m_target, checked below instead of the size of a goal list.
        const std::vector<targetNum>& goals = level->m_targetType == 2 ? level->m_objTargets : level->m_gridTargets;
        if (level->m_targetType == 1) {
            EXPECT_GT(level->m_target, 0);
        } else {
            EXPECT_TRUE(!goals.empty() && goals.size() <= 4) << goals.size() << " goals";
        }
        for (const targetNum& goal : goals) EXPECT_GT(goal.Count, 0) << goal.Key;
        EXPECT_FALSE(level->m_spawnChances.empty());
        for (const auto& [key, weight] : level->m_spawnChances) EXPECT_GT(weight, 0) << key;
        // The three scores must rise strictly: 100, 200, 300 passes, while 100, 100, 300 fails.
        EXPECT_TRUE(0 < level->m_masteryScore[0] && level->m_masteryScore[0] < level->m_masteryScore[1] &&
                    level->m_masteryScore[1] < level->m_masteryScore[2]);
    }
}

// Keeps the documentation honest: the sample is taken from the text as it stands, so the size and
// goals expected below must change together with it.
TEST_F(ShippedContent, TheDocumentedLevelLoadsWithTheShippedTables) {
    const std::string sample = documentedLevel();
    ASSERT_FALSE(sample.empty()) << "no level sample in FORMATS.md";
    writeFile("kpx_guanqia/90.json", sample);
    // The paths are set directly because useSearchPaths would delete the tables that SetUp loaded.
    // The scratch directory comes first, so the sample is found there as level 90.
    engine::FileUtils::instance().setSearchPaths({m_scratch, kpxtest::shippedResources()});
    engine::LogCapture log;
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(90);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(level->GetViewSize(), engine::Size(4, 3));
    ASSERT_EQ(level->m_objTargets.size(), 2u);
    EXPECT_EQ(level->m_objTargets[0].Key, "C");
    EXPECT_EQ(level->m_objTargets[0].Count, 6);
    EXPECT_EQ(level->m_objTargets[1].Key, "W");
    EXPECT_EQ(level->m_objTargets[1].Count, 2);
}

}  // namespace
