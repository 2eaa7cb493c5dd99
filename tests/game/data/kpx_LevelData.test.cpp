/*
 * Checks how a level's JSON file becomes the members of the kpx_LevelData singleton. A test writes
 * a level into the scratch directory or uses a fixture level, calls InitLveleData with its number
 * and then compares members and log lines. The loader answers bad input in two ways: a file whose
 * structure or board is unusable is refused and the previous level stays, while a bad single value
 * is replaced by 0, an empty list or a playable default. The record tables must be loaded before a
 * level, because goals and spawn chances are matched against their keys. The singleton keeps its
 * state between loads, and several tests load one level first to see what the next load keeps or
 * replaces.
 */
#include "kpx_LevelData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/DataFixture.h"
#include "engine/core/Log.h"

namespace {

using Codes = std::vector<std::string>;
using Chances = std::vector<std::pair<std::string, int>>;

// Gives "key/animation=count " for each goal. The space after the last one is part of the text, so
// the expected strings end with it too.
std::string goalsText(const std::vector<targetNum>& goals) {
    std::ostringstream out;
    for (const targetNum& g : goals) out << g.Key << '/' << g.AnimName << '=' << g.Count << ' ';
    return out.str();
}

// Everything the loader keeps, as one text, to tell whether a load changed anything.
std::string snapshot() {
    const kpx_LevelData* d = kpx_LevelData::getInstance();
    std::ostringstream out;
    out << d->m_boardSize.width << 'x' << d->m_boardSize.height << " type " << d->m_levelType << ' '
        << d->m_levelCondition << " target " << d->m_targetType << ' ' << d->m_target << " stars "
        << d->m_masteryScore[0] << ' ' << d->m_masteryScore[1] << ' ' << d->m_masteryScore[2] << " |";
    // The brackets keep the code " " visible and the borders between codes clear: "A", "B" and
    // "AB" give different texts.
    for (const Codes* codes : {&d->m_tileCodes, &d->m_pieceCodes, &d->m_subjoinCodes})
        for (const std::string& c : *codes) out << '[' << c << ']';
    for (const Chances* chances : {&d->m_spawnChances, &d->m_actionChances})
        for (const auto& [key, value] : *chances) out << ' ' << key << ':' << value;
    // The bar separates the two goal lists, so a goal that moved from one list to the other would
    // change the text.
    out << " | " << goalsText(d->m_objTargets) << "| " << goalsText(d->m_gridTargets);
    return out.str();
}

class LevelData : public kpxtest::DataTest {
protected:
    // The tables come from the fixture directory. Without them the goals would have no animation
    // names and no spawn key would be known as a piece.
    void SetUp() override {
        DataTest::SetUp();
        loadTables();
    }
    // Writes kpx_guanqia/<level>.json into the scratch directory, which is searched first.
    void writeLevel(int level, const std::string& json) { writeFile("kpx_guanqia/" + std::to_string(level) + ".json", json); }
};

// Fixture level 1 (3 x 3): pieces  A  A#B A      tiles X J O
//                                  AB @   A#T          K J X
//                                  A  W   " "          X X J
TEST_F(LevelData, APieceLevelFillsEveryMemberInTableOrder) {
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(1);

    EXPECT_EQ(level->GetViewSize(), engine::Size(3, 3));
    EXPECT_EQ(level->m_tileCodes, (Codes{"X", "J", "O", "K", "J", "X", "X", "X", "J"}));
    EXPECT_EQ(level->m_pieceCodes, (Codes{"A", "A#B", "A", "AB", "@", "A#T", "A", "W", " "}));
    EXPECT_EQ(level->m_subjoinCodes, (Codes{"@", "L", "@", "@", "@", "@", "@", "@", "L"}));
    // Cells are numbered row by row from 0, so on a board three wide cell 3 is the first one of
    // the second row.
    EXPECT_EQ(level->GetGridTileById(3), "K");
    EXPECT_EQ(level->m_levelType, 1);
    EXPECT_EQ(level->m_levelCondition, 20);
    EXPECT_EQ(level->m_targetType, 2);
    // "A": -1 counts the five A pieces (with or without an action) less the one on the hole, and
    // not "AB", which is another piece; "B": 0 and "C": -1 (none on the board) give no goal.
    EXPECT_EQ(goalsText(level->m_objTargets), "A/kpx_hong=4 W/kpx_crate=2 ");
    // File order C, A, Q; "Q" is no piece.
    EXPECT_EQ(level->m_spawnChances, (Chances{{"A", 10}, {"C", 5}}));
    // Action chances are compared separately from the spawn chances: "B" and "T" here are the
    // action keys, as in the codes "A#B" and "A#T".
    EXPECT_EQ(level->m_actionChances, (Chances{{"B", 3}, {"T", 4}}));
    EXPECT_EQ(level->m_masteryScore[0], 100);
    EXPECT_EQ(level->m_masteryScore[1], 200);
    EXPECT_EQ(level->m_masteryScore[2], 300);
}

// Fixture level 2 (2 x 2): tiles J K / X J; target {"O": -1, "K": 5, "J": -1}.
TEST_F(LevelData, ATileLevelCountsTilesAndKeepsTheOtherGoalList) {
    kpx_LevelData* level = kpx_LevelData::getInstance();
    // Level 1 goes first to fill the piece goals; the last goal check below needs them there to
    // show that a tile level leaves them alone.
    level->InitLveleData(1);
    level->InitLveleData(2);
    EXPECT_EQ(level->m_targetType, 3);
    EXPECT_EQ(level->m_levelType, 2);
    // "J": -1 counts the two J tiles on the board. "K": 5 is taken as written, although the board
    // shows one K. "O": -1 finds no such tile and gives no goal.
    EXPECT_EQ(goalsText(level->m_gridTargets), "J/kpx_jelly=2 K/kpx_jelly2=5 ");
    EXPECT_EQ(goalsText(level->m_objTargets), "A/kpx_hong=4 W/kpx_crate=2 ") << "not consulted, not cleared";
    EXPECT_TRUE(level->m_actionChances.empty());
}

// What has to fit is the total number of codes, not the length of each inner array.
TEST_F(LevelData, InnerArraysAreJoinedWhateverTheirLengths) {
    // The board has 2 x 2 = 4 cells. The tiles come as 3 + 1 codes, the pieces as 0 + 4 and the
    // overlays as a single array of 4, so each list joins to 4.
    writeLevel(5, R"({"board": {"visibleSize": {"width": 2, "height": 2},
                     "tiles": [["X", "J", "K"], ["X"]], "pieces": [[], ["A", "B", "C", "A"]],
                     "subjoin": [["@", "@", "@", "@"]]}})");
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(5);
    EXPECT_EQ(level->m_tileCodes, (Codes{"X", "J", "K", "X"}));
    EXPECT_EQ(level->m_pieceCodes, (Codes{"A", "B", "C", "A"}));
    EXPECT_EQ(level->m_subjoinCodes.size(), 4u);
}

TEST_F(LevelData, AMissingLevelFileKeepsThePreviousLevel) {
    kpx_LevelData::getInstance()->InitLveleData(1);
    const std::string before = snapshot();
    engine::LogCapture log;
    // There is no level 7 to find, so the load has to leave the snapshot as it was and name the
    // file in the log.
    kpx_LevelData::getInstance()->InitLveleData(7);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log.contains("kpx_guanqia/7.json"));
}

TEST_F(LevelData, ACellOutsideTheBoardHasNoTile) {
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(2);
    engine::LogCapture log;
    // Level 2 has four cells, numbered 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(level->GetGridTileById(4), "");
    EXPECT_EQ(level->GetGridTileById(-1), "");
    // Each of the two lookups writes its own line.
    EXPECT_EQ(log.count("kpx_LevelData"), 2);
}

// ---- level files that are not what the loader expects ----

const char* const kBoard2x1 = R"("visibleSize": {"width": 2, "height": 1},
    "tiles": [["X", "X"]], "pieces": [["A", "B"]], "subjoin": [["@", "@"]])";

// The first argument is the inside of the "board" object and the second holds members beside it.
// The comma is added only when there are such members, because a trailing one would make the file
// invalid JSON.
std::string levelWith(const std::string& board, const std::string& rest = "") {
    return "{\"board\": {" + board + "}" + (rest.empty() ? "" : ", " + rest) + "}";
}

// The list the loader falls back on: each default key with weight 1, so that they are equally
// likely.
Chances defaultSpawns() {
    Chances chances;
    for (const char* key : kpx_LevelData::kDefaultSpawnKeys) chances.emplace_back(key, 1);
    return chances;
}

// A file that must be refused as a whole; the name becomes part of the test name.
struct RejectedCase {
    const char* name;
    std::string json;
};
void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }


// LevelData already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class RejectedLevel : public LevelData, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedLevel, KeepsThePreviousLevelWithOneLogLine) {
    // A real level is loaded first, so that a refused file which cleared or half filled the
    // members would show in the snapshot.
    kpx_LevelData::getInstance()->InitLveleData(1);
    const std::string before = snapshot();
    writeLevel(9, GetParam().json);
    engine::LogCapture log;
    kpx_LevelData::getInstance()->InitLveleData(9);
    EXPECT_EQ(snapshot(), before);
    // Exactly one line may name the file, so a refusal reported at two places in the loader fails
    // here.
    EXPECT_EQ(log.count("kpx_guanqia/9.json"), 1) << ::testing::PrintToString(log.lines());
}

// The sizes are chosen to get past simple checks. -2 x -1 is 2, which matches the two codes in
// each list, so the sign itself has to be tested. 65536 x 65536 is 2 to the power of 32, which is
// 0 in 32-bit arithmetic and would pass a limit of 81. 10 x 9 is 90, just a little too many. The
// remaining board cases have one list that is too short, too long, missing or of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    kpx_LevelData, RejectedLevel,
    ::testing::Values(
        RejectedCase{"NotJson", "{\"board\": "},
        RejectedCase{"TrailingGarbage", levelWith(kBoard2x1) + " x"},
        RejectedCase{"AnArray", "[1, 2]"},
        RejectedCase{"DeeplyNested", std::string(100000, '[') + std::string(100000, ']')},
        RejectedCase{"NegativeWidth", levelWith(R"("visibleSize": {"width": -2, "height": -1},
            "tiles": [["X", "X"]], "pieces": [["A", "B"]], "subjoin": [["@", "@"]])")},
        RejectedCase{"MoreThan81Cells", levelWith(R"("visibleSize": {"width": 10, "height": 9})")},
        RejectedCase{"SizesWhoseProductOverflows", levelWith(R"("visibleSize": {"width": 65536, "height": 65536})")},
        RejectedCase{"ShortTileList", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": [["X"]], "pieces": [["A", "B"]], "subjoin": [["@", "@"]])")},
        RejectedCase{"LongPieceList", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": [["X", "X"]], "pieces": [["A", "B", "C"]], "subjoin": [["@", "@"]])")},
        RejectedCase{"MissingOverlayList", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": [["X", "X"]], "pieces": [["A", "B"]])")},
        RejectedCase{"TileListNotAnArray", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": "XX", "pieces": [["A", "B"]], "subjoin": [["@", "@"]])")},
        RejectedCase{"RowNotAnArray", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": ["X", "X"], "pieces": [["A", "B"]], "subjoin": [["@", "@"]])")},
        RejectedCase{"CodeNotAString", levelWith(R"("visibleSize": {"width": 2, "height": 1},
            "tiles": [["X", "X"]], "pieces": [["A", 2]], "subjoin": [["@", "@"]])")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Values the Part defines a reading for: the level loads, the value reads as 0 or empty, and
// the log names what was wrong.
TEST_F(LevelData, MistypedValuesReadAsZeroOrEmpty) {
    // Each value is wrong in its own way: a number written as text, a fraction where a whole
    // number belongs, a plain number where target type 2 needs an object of goals, and an array in
    // place of the spawn weights. levelMasteryScore3 is absent.
    writeLevel(8, levelWith(kBoard2x1, R"("Objective": {"levelTpye": "1", "levelCondition": 12.5,
        "targetType": 2, "target": 30}, "gemSpawnChance": ["A"], "ActionChance": {"B": "3", "T": 2},
        "levelMasteryScore1": 100, "levelMasteryScore2": 200)"));
    engine::LogCapture log;
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(8);
    EXPECT_EQ(level->m_pieceCodes, (Codes{"A", "B"}));
    // Read as 0 and no limit at all, the limit is refused for a playable one.
    EXPECT_EQ(level->m_levelType, 1);
    EXPECT_EQ(level->m_levelCondition, kpx_LevelData::kDefaultMoves);
    EXPECT_TRUE(level->m_objTargets.empty());
    // With no usable weights there would be nothing to refill the board with, so the default list
    // is taken.
    EXPECT_EQ(level->m_spawnChances, defaultSpawns());
    // The mistyped chance keeps its key and reads as 0; its neighbour "T" is not affected.
    EXPECT_EQ(level->m_actionChances, (Chances{{"B", 0}, {"T", 2}}));
    EXPECT_EQ(level->m_masteryScore[2], 0);
    for (const char* what : {"levelTpye", "levelCondition", "target", "gemSpawnChance", "ActionChance B",
                             "levelMasteryScore3"})
        EXPECT_TRUE(log.contains(what)) << what;
}

// Loading the same level again (the gift box and then the board do) reads the file as it is
// now, and reports what is wrong in it every time.
TEST_F(LevelData, ALevelLoadedAgainIsReadFromItsFileAsItIsNow) {
    // Builds a level that differs only in its number of moves. The score "x" is a deliberate
    // mistake, there to give each load something to report.
    const auto levelOfMoves = [](const char* moves) {
        return levelWith(kBoard2x1, std::string(R"("Objective": {"levelTpye": 1, "levelCondition": )") + moves +
                                        R"(, "targetType": 1, "target": 30}, "levelMasteryScore1": "x")");
    };
    kpx_LevelData* level = kpx_LevelData::getInstance();
    writeLevel(8, levelOfMoves("12"));
    level->InitLveleData(8);
    {
        engine::LogCapture log;
        // The file hasn't changed since the load before, yet the mistake must be logged again, so
        // a result remembered from the first load would fail here.
        level->InitLveleData(8);
        EXPECT_EQ(level->m_levelCondition, 12);
        EXPECT_TRUE(log.contains("levelMasteryScore1"));
    }
    writeLevel(8, levelOfMoves("15"));
    level->InitLveleData(8);
    EXPECT_EQ(level->m_levelCondition, 15);
    // An array is no level, so both loads below are refused: the limit stays at 15 from the last
    // good file, and each load logs its own line.
    writeLevel(8, "[8]");
    engine::LogCapture log;
    level->InitLveleData(8);
    level->InitLveleData(8);
    EXPECT_EQ(level->m_levelCondition, 15);
    EXPECT_EQ(log.count("kpx_guanqia/8.json is not a level"), 2);
}

// The play mode is optional: each load reads it afresh, so a level after a line level is played
// by swapping unless it says otherwise; anything but 1 or 2 is swap mode, logged.
TEST_F(LevelData, ThePlayModeIsSwapModeUnlessTheLevelChoosesLineMode) {
    // The empty field stands for a level that doesn't mention the play mode. It reads as 2 without
    // a log line, unlike the number 3 and the text "line", which read as 2 with one.
    const struct {
        const char* field;
        int mode;
        bool logged;
    } cases[] = {{"", 2, false}, {R"("removeType": 1)", 1, false}, {R"("removeType": 2)", 2, false},
                 {R"("removeType": 3)", 2, true}, {R"("removeType": "line")", 2, true}};
    kpx_LevelData* level = kpx_LevelData::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        writeLevel(4, levelWith(R"("visibleSize": {"width": 1, "height": 1}, "tiles": [["X"]], "pieces": [["A"]],
            "subjoin": [["@"]])", R"("removeType": 1)"));
        // Puts the singleton into line mode before each case. Otherwise a loader that forgot to
        // reset the mode could still pass the case without the field.
        level->InitLveleData(4);
        writeLevel(5, levelWith(kBoard2x1, c.field));
        // The capture starts after level 4 is loaded, so the lines checked below come from level
        // 5.
        engine::LogCapture log;
        level->InitLveleData(5);
        EXPECT_EQ(level->m_pieceCodes, (Codes{"A", "B"}));
        EXPECT_EQ(level->m_removeType, c.mode);
        EXPECT_EQ(log.contains("removeType"), c.logged);
    }
}

// Unlike the refused files, these do replace the previous level. A board of the wrong type counts
// as a missing one, and so does the array given for "Objective".
TEST_F(LevelData, ALevelWithoutABoardObjectIsAnEmptyBoard) {
    kpx_LevelData* level = kpx_LevelData::getInstance();
    for (const char* json : {"{}", R"({"board": 5, "Objective": [1], "levelMasteryScore1": 9})"}) {
        SCOPED_TRACE(json);
        // Fills the members with level 1, so that the empty lists below prove that the load
        // cleared them.
        level->InitLveleData(1);
        writeLevel(6, json);
        engine::LogCapture log;
        level->InitLveleData(6);
        EXPECT_EQ(level->GetViewSize(), engine::Size(0, 0));
        EXPECT_TRUE(level->m_tileCodes.empty());
        EXPECT_EQ(level->m_spawnChances, defaultSpawns());
        // Without an objective there is no kind of target, which reads as 0.
        EXPECT_EQ(level->m_targetType, 0);
        EXPECT_TRUE(log.contains("\"board\"") && log.contains("\"Objective\""));
    }
}

// Values that would make a level endless (no move or second to play, nothing to refill with)
// are refused for playable ones, with one log line each.
struct EndlessCase {
    const char* name;
    std::string objective;  // "levelTpye" and "levelCondition"
    // The whole "gemSpawnChance" object as JSON text.
    std::string spawns;
    // The kind of limit after the load, which differs from the one in the file if that one is not
    // 1 or 2.
    int type;
    // The limit after the load: the value from the file if it is playable, otherwise the default
    // for this kind.
    int limit;
    Chances chances;
    const char* logged;
};
// Names the case in the output of a failing test.
void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }

class EndlessLevel : public LevelData, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessLevel, IsPlayedWithAPlayableValue) {
    const EndlessCase& c = GetParam();
    // The other members are given valid values on purpose. A missing score, for instance, would be
    // logged as well and break the count of exactly one line below.
    writeLevel(8, levelWith(kBoard2x1, R"("Objective": {)" + c.objective + R"(, "targetType": 1, "target": 50},
        "gemSpawnChance": )" + c.spawns + R"(, "ActionChance": {}, "levelMasteryScore1": 1,
        "levelMasteryScore2": 2, "levelMasteryScore3": 3)"));
    engine::LogCapture log;
    kpx_LevelData* level = kpx_LevelData::getInstance();
    level->InitLveleData(8);
    EXPECT_EQ(level->m_levelType, c.type);
    EXPECT_EQ(level->m_levelCondition, c.limit);
    EXPECT_EQ(level->m_spawnChances, c.chances);
    EXPECT_EQ(log.lines().size(), 1u);
    // Together with the line count above, this ties the single log line to the value under test
    // and its replacement.
    EXPECT_EQ(log.count(c.logged), 1) << (log.lines().empty() ? "(nothing logged)" : log.lines().front());
}

// A valid objective and valid weights for the cases that test the other of the two.
const char* const kMoves = R"("levelTpye": 1, "levelCondition": 12)";
const char* const kSpawns = R"({"A": 5, "B": 5})";

// The default limit follows the kind: moves for type 1, seconds for type 2. An unknown kind 3
// becomes 1 and keeps its limit of 12. If the weights are all 0 but name three pieces, those three
// stay with weight 1 each; a single piece at 0 gives way to the default list instead. A negative
// weight becomes 0 and its key stays in the list, since B and C can still fall in.
INSTANTIATE_TEST_SUITE_P(
    LevelData, EndlessLevel,
    ::testing::Values(
        EndlessCase{"NoMoves", R"("levelTpye": 1, "levelCondition": 0)", kSpawns, 1, kpx_LevelData::kDefaultMoves,
                    {{"A", 5}, {"B", 5}}, "\"levelCondition\" is 0"},
        EndlessCase{"NegativeSeconds", R"("levelTpye": 2, "levelCondition": -30)", kSpawns, 2,
                    kpx_LevelData::kDefaultSeconds, {{"A", 5}, {"B", 5}}, "\"levelCondition\" is -30"},
        EndlessCase{"NoLimitKind", R"("levelTpye": 3, "levelCondition": 12)", kSpawns, 1, 12, {{"A", 5}, {"B", 5}},
                    "\"levelTpye\" is 3"},
        EndlessCase{"AllWeightsZero", kMoves, R"({"C": 0, "A": 0, "B": 0})", 1, 12, {{"A", 1}, {"B", 1}, {"C", 1}},
                    "no piece a weight above 0; A, B, C fall in alike"},
        EndlessCase{"OneKindAtZero", kMoves, R"({"B": 0})", 1, 12, defaultSpawns(), "A, B, C, D, E fall in alike"},
        EndlessCase{"NegativeWeightReadsAsZero", kMoves, R"({"A": -5, "B": 5, "C": 5})", 1, 12,
                    {{"A", 0}, {"B", 5}, {"C", 5}}, "gives \"A\" the weight -5; read as 0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
