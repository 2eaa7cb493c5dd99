// The four record tables: which column feeds which field, the header row, short rows, the
// last-row rule of lookups, shared records, flags and reading the file only once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "engine/core/Log.h"

namespace {

using Fields = std::vector<std::string>;

Fields fieldsOf(const OBJ& r) {
    return {r.Key,          r.MatchKey,       r.AnimName,       r.CanMatch,   r.CanMove,
            r.CanFall,      r.RemoveTo,       r.Reserved,       r.HitMode,    r.HitsNeighbours,
            r.HitsNeighboursOnKill,           r.HitsTile,       r.CanHostSpecial, r.MakesSpecial,
            r.CanBeBlasted, r.CanCarryAction, r.RemoveMode,     r.CompoundKey, r.AnimFile,
            r.RemoveSound,  r.ScoreColor,     r.ArmatureName};
}
Fields fieldsOf(const Grid& r) {
    return {r.Key, r.AnimName, r.NullGrid, r.TileCanFall, r.HitByRemove, r.NextKey, r.AnimFile, r.HitKey,
            r.RemoveSound, r.ArmatureName};
}
Fields fieldsOf(const Subjoin& r) {
    return {r.Key,         r.AnimName, r.OverSwappable, r.OverCanFall, r.OverCanReceive, r.OverHitByRemove,
            r.Reserved,    r.OverPassHit, r.NextKey,    r.AnimFile,    r.RemoveSound,    r.ArmatureName};
}
Fields fieldsOf(const ObjAction& r) { return {r.ActionKey, r.ArmatureName, r.Reserved, r.AnimFile}; }

// "c<column>" for every column given.
Fields columns(std::vector<int> numbers) {
    Fields names;
    for (int n : numbers) names.push_back("c" + std::to_string(n));
    return names;
}

class CsvTables : public kpxtest::DataTest {};

// The fixture tables hold "c<n>" in column n, one column more than the records read.
TEST_F(CsvTables, EachFieldComesFromItsColumnAndSkippedColumnsReachNoField) {
    useSearchPaths({kpxtest::testResources() + "/game/data/columns"});
    loadTables();
    ASSERT_EQ(kpx_ObjData::SharedGameObjData()->GetOBJData().size(), 1u);
    // Field 6, RemoveTo, names "c6": no row has that key, so it reads as the last row, the piece
    // itself, and a piece turning into itself is refused for "N".
    Fields piece = columns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22});
    piece[6] = "N";
    EXPECT_EQ(fieldsOf(kpx_ObjData::SharedGameObjData()->GetOBJData()[0]), piece);
    ASSERT_EQ(kpx_GridData::SharedGridData()->GetGridData().size(), 1u);
    EXPECT_EQ(fieldsOf(kpx_GridData::SharedGridData()->GetGridData()[0]), columns({0, 1, 2, 3, 4, 5, 6, 7, 8, 11}));
    ASSERT_EQ(kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData().size(), 1u);
    EXPECT_EQ(fieldsOf(kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData()[0]),
              columns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}));
    ASSERT_EQ(kpx_ActionData::SharedActionData()->GetActionData().size(), 1u);
    EXPECT_EQ(fieldsOf(kpx_ActionData::SharedActionData()->GetActionData()[0]), columns({0, 1, 2, 3}));
}

TEST_F(CsvTables, TheHeaderIsNoRecordAndAShortRowLeavesItsLastFieldsEmpty) {
    loadTables();
    const std::vector<OBJ>& pieces = kpx_ObjData::SharedGameObjData()->GetOBJData();
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces.front().Key, "A");
    const OBJ crate = kpx_ObjData::SharedGameObjData()->GetOBJByKey("W");
    EXPECT_EQ(crate.CompoundKey, "N");
    EXPECT_EQ(crate.AnimFile, "");
    EXPECT_EQ(crate.ArmatureName, "");
}

TEST_F(CsvTables, LookupsMatchTheWholeKeyAndFallBackOnTheLastRow) {
    loadTables();
    kpx_ObjData* pieces = kpx_ObjData::SharedGameObjData();
    EXPECT_EQ(pieces->GetOBJByKey("A").AnimName, "kpx_hong");
    EXPECT_EQ(pieces->GetOBJByKey("AB").AnimName, "kpx_ab");
    for (const char* missing : {"Q", "", "a", "A ", "A\r", "ABC"})
        EXPECT_EQ(pieces->GetOBJByKey(missing).Key, "Z") << '"' << missing << '"';
    EXPECT_EQ(kpx_GridData::SharedGridData()->GetGridByKey("nope").Key, "K");
    EXPECT_EQ(kpx_SubjoinData::SharedGameSubjoinData()->GetSubjoinByKey("nope").Key, "L");
    EXPECT_EQ(kpx_ActionData::SharedActionData()->GetObjActionByKey("nope").ActionKey, "LIUXING");
}

TEST_F(CsvTables, AMissingTableHasNoRowsAndLooksUpEmptyRecords) {
    useSearchPaths({m_scratch});
    engine::LogCapture log;
    loadTables();
    EXPECT_TRUE(kpx_ObjData::SharedGameObjData()->GetOBJData().empty());
    EXPECT_EQ(fieldsOf(kpx_ObjData::SharedGameObjData()->GetOBJByKey("A")), Fields(22));
    EXPECT_EQ(fieldsOf(kpx_GridData::SharedGridData()->GetGridByKey("X")), Fields(10));
    EXPECT_EQ(fieldsOf(kpx_SubjoinData::SharedGameSubjoinData()->GetSubjoinByKey("L")), Fields(12));
    EXPECT_EQ(fieldsOf(kpx_ActionData::SharedActionData()->GetObjActionByKey("B")), Fields(4));
    EXPECT_TRUE(log.contains("kpxGameObj.csv"));
}

// A shared record is the row a copy would be, is one object for every lookup of its key, and
// stays readable when its table is gone (pieces keep theirs that long).
TEST_F(CsvTables, SharedRecordsAreTheLookedUpRowsAndOutliveTheirTable) {
    loadTables();
    kpx_ObjData* pieces = kpx_ObjData::SharedGameObjData();
    for (const char* key : {"A", "AB", "W", "Q", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(fieldsOf(*pieces->ShareOBJByKey(key)), fieldsOf(pieces->GetOBJByKey(key)));
        EXPECT_EQ(pieces->ShareOBJByKey(key), pieces->ShareOBJByKey(key));
    }
    const std::shared_ptr<const OBJ> kept = pieces->ShareOBJByKey("A");
    delete pieces;
    EXPECT_EQ(kept->AnimName, "kpx_hong");  // ASan: no use after free
    EXPECT_EQ(fieldsOf(*kpx_ObjData::SharedGameObjData()->ShareOBJByKey("A")), Fields(22));  // the new, empty table
}

TEST(CsvFlags, AFlagHoldsExactlyItsLetter) {
    const struct {
        const char* field;
        char flag;
        bool holds;
    } cases[] = {{"Y", 'Y', true}, {"N", 'N', true}, {"N", 'Y', false}, {"", 'Y', false},
                 {"YY", 'Y', false}, {"y", 'Y', false}, {"Y ", 'Y', false}, {" Y", 'Y', false}};
    for (const auto& c : cases)
        EXPECT_EQ(kpx_isFlag(c.field, c.flag), c.holds) << '"' << c.field << "\" " << c.flag;
}

TEST_F(CsvTables, ATableIsReadOnce) {
    loadTables();
    writeFile("kpx_Doc_CSV/kpxGameObj.csv", "Key\nnew\n");  // now first on the search path
    kpx_ObjData::SharedGameObjData()->initData();
    EXPECT_EQ(kpx_ObjData::SharedGameObjData()->GetOBJData().size(), 6u);
    EXPECT_EQ(kpx_ObjData::SharedGameObjData()->GetOBJByKey("new").Key, "Z");
}

// A piece whose removal brings back a piece of its own row would line up and go for ever.
// Rows in table order: A turns into itself; B into C and C into B (B, first of the ring, gives
// way); D into a key no row has, which reads as the last row, Z, which turns into itself the same
// way; C then keeps "B", which now ends.
TEST_F(CsvTables, APieceThatTurnsBackIntoItselfLeavesItsCellEmptyInstead) {
    std::string table = "Key,MatchKey,AnimName,CanMatch,CanMove,CanFall,RemoveTo\n";
    for (const char* row : {"A,1,a,Y,Y,Y,A", "B,2,b,Y,Y,Y,C", "C,3,c,Y,Y,Y,B", "D,4,d,Y,Y,Y,Q", "Z,Z,z,N,N,Y,Q"})
        table += std::string(row) + "\n";
    writeFile("kpx_Doc_CSV/kpxGameObj.csv", table);
    engine::LogCapture log;
    kpx_ObjData::SharedGameObjData()->initData();
    Fields removeTo;
    for (const OBJ& piece : kpx_ObjData::SharedGameObjData()->GetOBJData()) removeTo.push_back(piece.RemoveTo);
    EXPECT_EQ(removeTo, (Fields{"N", "N", "B", "Q", "N"}));
    EXPECT_EQ(kpx_ObjData::SharedGameObjData()->ShareOBJByKey("B")->RemoveTo, "N") << "shared records agree";
    EXPECT_EQ(log.count("turns back into itself"), 3);
}

}  // namespace
