// The content checker: a clean level and tutorial pass; each rule is shown by one small change
// to them and the one line it makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "data/DataFixture.h"

namespace {

// A level file in parts: an 8 x 3 board with a hole at (1, 7), jelly at (1, 1) and (1, 2),
// thick jelly under a lock at (2, 0), and a red line ready at (1, 0)-(1, 3): swapping (1, 2)
// with (1, 3) makes it.
struct Level {
    // Width times height must equal the number of codes in each list below, here 24. A case that
    // changes only this makes the lists disagree with it, or passes the limit of 81 cells, as 8 x
    // 11 = 88 does.
    std::string size = R"({"width": 8, "height": 3})";
    // Cases edit this text by searching it. The first "X" is cell (0, 0), which is why UnknownTile
    // reports that cell, and "K" occurs once, so cutting it with its comma leaves 23 codes.
    std::string tiles = R"([["X","X","X","X","X","X","X","X"], ["X","J","J","X","X","X","X","O"],
                            ["K","X","X","X","X","X","X","X"]])";
    // "B" occurs once, so a search for it lands on (1, 2), the cell that the piece cases report.
    // The blank at (1, 7) stands on the hole of the tiles list.
    std::string pieces = R"([["@","@","@","@","@","@","@","@"], ["A","A","B","A","@","@","@"," "],
                             ["@","@","@","@","@","@","@","@"]])";
    // The lock at (2, 0) is the only overlay, so a search for "L" finds that cell.
    std::string subjoin = R"([["@","@","@","@","@","@","@","@"], ["@","@","@","@","@","@","@","@"],
                              ["L","@","@","@","@","@","@","@"]])";
    // The goal of 3 is just what the board holds: two cells of jelly and one more from the thick
    // jelly, so 4 is already too many. The texts "20" and "3}" are search marks for the cases: the
    // first "20" is the move count, and "3}" matches the target and not the targetType, which a
    // comma follows.
    std::string objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 3, "target": {"J": 3}})";
    // Only A to E drop in. A goal for any other piece has to be met from the board alone, which
    // the piece goal cases rely on.
    std::string spawn = R"({"A": 20, "B": 20, "C": 20, "D": 20, "E": 20})";
    std::string actions = R"({"B": 1})";
    // Members without braces around them, because json() puts them straight into the top object. A
    // case drops one by leaving it out of this text.
    std::string stars = R"("levelMasteryScore1": 1000, "levelMasteryScore2": 2000, "levelMasteryScore3": 3000)";
    std::string mode;   // when set, the "removeType"
    std::string whole;  // when set, the file's text as it stands

    // Joins the parts as raw text with no escaping, so a part may be broken on purpose and the
    // checker sees it as written. The extra "designer" member is in every level built from parts,
    // so the clean tests also show that members the checker does not know raise nothing.
    std::string json() const {
        // Comes before the parts are joined, so a case can give a file that is no JSON at all, or
        // an array instead of an object.
        if (!whole.empty()) return whole;
        return "{\"board\": {\"visibleSize\": " + size + ", \"tiles\": " + tiles + ", \"pieces\": " + pieces +
               ", \"subjoin\": " + subjoin + "}, \"Objective\": " + objective + ", \"gemSpawnChance\": " + spawn +
               ", \"ActionChance\": " + actions + ", " + stars +
               (mode.empty() ? "" : ", \"removeType\": " + mode) + ", \"designer\": \"unknown members are fine\"}";
    }
};

// A tutorial file for that level: a board step on the ready swap, then a tap step.
struct Tutorial {
    std::string teaches;  // when set, the "teaches" list
    // One string for each board row, one character for each column. The two '1' cells are the
    // swap, here (1, 2) and (1, 3), the ready red line; '0' names further cells, and 'x' names
    // none. A cell named on the hole at (1, 7) is a problem, while an 'x' there is fine.
    std::string marks = R"(["xxxxxxxx", "0011xxxx", "xxxxxxxx"])";
    // The text is a plain string here and a list in the tap step, so the clean tutorial covers
    // both forms.
    std::string hint = R"({"tutorialText": "tip_swap", "panelPos": {"posX": 360, "posY": 900}})";
    std::string tap = R"({"tutorialText": ["tip_cascade"], "tutorialAreaType": "Grid", "GridCoord": [1, 2]})";

    // The board step comes out as steps[0] and the tap step as steps[1], the indexes that the
    // expected lines use. An empty teaches leaves the member out altogether instead of writing an
    // empty list.
    std::string json() const {
        return "{" + (teaches.empty() ? "" : "\"teaches\": " + teaches + ", ") + "\"steps\": [{\"disabledGemsArray\": " + marks + ", \"hintOverlay\": " + hint + "}, {\"tapLayer\": " +
               tap + "}]}";
    }
};

// One row of the table: a change to the clean files and the start of the line it must cause. The
// level function is called without a check and so must be set, with same() where the level stays
// as it is; an unset tutorial function also decides which file is checked.
struct Case {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::function<void(Level&)> level;
    std::function<void(Tutorial&)> tutorial;  // unset: the level's file is checked
    std::string line;                         // the one problem, as "field: what" (what may be cut short)
};

// GoogleTest finds this by argument type and prints the name for a parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The shipped tables, read by the checker; files written to the scratch directory.
class ShippedTablesTest : public kpxtest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The path is set before loadTables, which has to find the shipped tables through it.
        useSearchPaths({kpxtest::shippedResources()});
        kpxcheck::loadTables();
    }
};

// The plain TEST_F tests share this fixture for problemsOf. They must not call GetParam, which has
// a value only in the TEST_P tests.
class CheckerTest : public ShippedTablesTest, public ::testing::WithParamInterface<Case> {
protected:

    // The problems of the files, written to kpx_guanqia/7.json and kpx_Doc_JSON/tutorial_0007.json.
    std::vector<std::string> problemsOf(const Level& level, const Tutorial* tutorial) {
        // The level is written even when the tutorial is the file to check, because a tutorial is
        // checked against its level: the holes, the board's size and the swap come from there. The
        // number 7 in both names is what pairs them.
        const std::string levelPath = writeFile("kpx_guanqia/7.json", level.json());
        const std::string path = tutorial ? writeFile("kpx_Doc_JSON/tutorial_0007.json", tutorial->json()) : levelPath;
        std::vector<std::string> lines;
        // A problem's line begins with the file's path and ": ". Cutting path.size() + 2
        // characters leaves "field: what", so the expected texts need not know the scratch
        // directory.
        for (const kpxcheck::Problem& problem : kpxcheck::checkFile(path))
            lines.push_back(problem.line().substr(path.size() + 2));
        return lines;
    }
};

// The ground for the table below: as the unchanged files give no line at all, not even a warning,
// a line in a changed one comes from its change. The second check looks at the tutorial's file,
// not at the level again.
TEST_F(CheckerTest, ACleanLevelAndItsTutorialPass) {
    const Tutorial tutorial;
    EXPECT_EQ(problemsOf(Level(), nullptr), std::vector<std::string>{});
    EXPECT_EQ(problemsOf(Level(), &tutorial), std::vector<std::string>{});
}

TEST_F(CheckerTest, ATutorialConfigurationNamesOnlyLevelsWithATutorialFile) {
    writeFile("kpx_Doc_JSON/tutorial_0007.json", Tutorial().json());
    // Level 7 passes because its tutorial was just written, 8 has no file, and "9" is a string and
    // not a number. The bad entries are each reported by index, so one does not hide the next.
    const std::string path = writeFile("kpx_Doc_JSON/tutorial.json", R"({"kpxTutorialLevelID": [7, 8, "9"]})");
    std::vector<std::string> lines;
    for (const kpxcheck::Problem& problem : kpxcheck::checkFile(path)) lines.push_back(problem.line());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         path + ": kpxTutorialLevelID[1]: level 8 has no tutorial file tutorial_0008.json",
                         path + ": kpxTutorialLevelID[2]: wants a level number"}));
}

// Exactly one line is wanted, so a change that sets off a second rule fails too. That is why some
// cases alter several parts of the level together.
TEST_P(CheckerTest, FindsTheOneProblem) {
    Level level;
    Tutorial tutorial;
    GetParam().level(level);
    if (GetParam().tutorial) GetParam().tutorial(tutorial);
    const std::vector<std::string> lines = problemsOf(level, GetParam().tutorial ? &tutorial : nullptr);
    // Has to be an ASSERT: with no line found, the next statement would read past the end of the
    // vector.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // Compares only as many characters as the case gives, so "file: not JSON: " matches whatever
    // the parser's message adds. If the real line is shorter, substr returns all of it and the
    // comparison fails without throwing.
    EXPECT_EQ(lines[0].substr(0, GetParam().line.size()), GetParam().line);
}

// For cases that change only the tutorial, as the level function may not be left unset.
void same(Level&) {}

// Line mode, with red fruit placed on the diagonal (0, 0)-(2, 2) that the tutorial shows.
void lineMode(Level& l) {
    // Written into the file as the number 1, since json() adds no quotes around it.
    l.mode = "1";
    // Red stands at (0, 0), (1, 1) and (2, 2). Row 1 keeps its A, A, B, A, so the cells (1, 0) to
    // (1, 2) are a straight path of two colours, which LinePathOfTwoColours needs.
    l.pieces = R"([["A","@","@","@","@","@","@","@"], ["A","A","B","A","@","@","@"," "],
                   ["@","@","A","@","@","@","@","@"]])";
}
// The '1' cells are the two ends of the path and the '0' is the cell between them. Such ends are
// no neighbours, so these marks make sense only together with lineMode.
void showDiagonal(Tutorial& t) { t.marks = R"(["1xxxxxxx", "x0xxxxxx", "xx1xxxxx"])"; }

// The clean counterpart for the LinePath cases: each of them keeps lineMode and spoils only the
// marks.
TEST_F(CheckerTest, ALineModePathPasses) {
    Level level;
    Tutorial tutorial;
    lineMode(level);
    showDiagonal(tutorial);
    EXPECT_EQ(problemsOf(level, &tutorial), std::vector<std::string>{});
}

// Rows run from the file's form through its codes, chances, goals and board to the tutorial's
// steps. Those that search and replace depend on the exact text of Level and Tutorial: if the
// searched text is gone, find returns npos and replace throws. A text containing "warning: " after
// the field belongs to a rule that warns. The expected line may stop early, but it must begin at
// the field.
const Case kCases[] = {
    {"NotJson", [](Level& l) { l.whole = "{\"board\": "; }, nullptr, "file: not JSON: "},
    {"NotAnObject", [](Level& l) { l.whole = "[1, 2]"; }, nullptr, "file: is an array, wants a JSON object"},
    {"WrongType", [](Level& l) { l.objective.replace(l.objective.find("20"), 2, "\"20\""); }, nullptr,
     "Objective.levelCondition: is a string, wants an integer"},
    {"MissingMember", [](Level& l) { l.stars = R"("levelMasteryScore1": 1000, "levelMasteryScore2": 2000)"; },
     nullptr, "levelMasteryScore3: missing (wants an integer)"},
    {"UnknownTile", [](Level& l) { l.tiles.replace(l.tiles.find("\"X\""), 3, "\"Q\""); }, nullptr,
     "board.tiles (0, 0): \"Q\" is no tile key"},
    {"UnknownPiece", [](Level& l) { l.pieces.replace(l.pieces.find("\"B\""), 3, "\"Y\""); }, nullptr,
     "board.pieces (1, 2): \"Y\" is no piece code"},
    {"UnknownAction", [](Level& l) { l.pieces.replace(l.pieces.find("\"B\""), 3, "\"B#X\""); }, nullptr,
     "board.pieces (1, 2): \"B#X\": an action is written"},
    {"UnknownOverlay", [](Level& l) { l.subjoin.replace(l.subjoin.find("\"L\""), 3, "\"L9\""); }, nullptr,
     "board.subjoin (2, 0): \"L9\" is no overlay key"},
    {"CodeListOfTheWrongLength", [](Level& l) { l.tiles.replace(l.tiles.find("\"K\","), 4, ""); }, nullptr,
     "board: the game cannot load the level: \"tiles\" holds 23 codes, the board 8 x 3 needs 24 codes"},
    {"MoreThan81Cells", [](Level& l) { l.size = R"({"width": 8, "height": 11})"; }, nullptr,
     "board: the game cannot load the level: the board 8 x 11 has more than 81 cells"},
    {"UnknownSpawnPiece", [](Level& l) { l.spawn = R"({"A": 20, "B": 20, "C": 20, "Y": 20})"; }, nullptr,
     "gemSpawnChance.Y: is no piece key"},
    {"NothingDropsIn", [](Level& l) { l.spawn = R"({"A": 0})"; }, nullptr,
     "gemSpawnChance: no piece has a weight above 0"},
    {"SpawnedPieceThatCannotMatch", [](Level& l) { l.spawn = R"({"A": 20, "B": 20, "C": 20, "W": 5})"; }, nullptr,
     "gemSpawnChance.W: drops \"W\", a piece that can never match (its CanMatch in the piece table is \"N\""},
    {"UnknownActionChance", [](Level& l) { l.actions = R"({"LIUXING": 1})"; }, nullptr,
     "ActionChance.LIUXING: is no piece action key"},
    {"PieceGoalNothingBrings",
     [](Level& l) { l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 2, "target": {"W": 2}})"; },
     nullptr, "Objective.target.W: collects \"W\", which neither the board nor gemSpawnChance brings"},
    {"MorePiecesThanTheBoardHolds",
     [](Level& l) {
         l.pieces.replace(l.pieces.find("\"B\""), 3, "\"V\"");  // a double crate leaves a crate: 1 W
         // Asks for two W while the board yields one and the spawn list has only A to E, so the
         // second can never come.
         l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 2, "target": {"W": 2}})";
     },
     nullptr, "Objective.target.W: collects 2 \"W\", the board holds 1 and none drop in"},
    {"MoreTilesThanTheBoardHolds", [](Level& l) { l.objective.replace(l.objective.find("3}"), 1, "4"); }, nullptr,
     "Objective.target.J: clears 4 \"J\", more than the 3 the board holds"},
    {"TileNoRemovalDamages",
     [](Level& l) { l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 3, "target": {"X": 2}})"; },
     nullptr, "Objective.target.X: clears \"X\", a tile that no removal damages"},
    {"NoGoalLeft",
     [](Level& l) { l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 3, "target": {"M": -1}})"; },
     nullptr, "Objective.target: no goal"},
    {"StarsNotRising",
     [](Level& l) { l.stars = R"("levelMasteryScore1": 1000, "levelMasteryScore2": 1000, "levelMasteryScore3": 3000)"; },
     nullptr, "levelMasteryScore2: 1000 does not rise above star 1's 1000"},
    {"NoMoves", [](Level& l) { l.objective.replace(l.objective.find("20"), 2, "0"); }, nullptr,
     "Objective.levelCondition: is 0: the level has no moves to play"},
    {"NoSeconds",
     [](Level& l) { l.objective = R"({"levelTpye": 2, "levelCondition": 0, "targetType": 1, "target": 500})"; },
     nullptr, "Objective.levelCondition: is 0: the level has no seconds to play"},
    {"NarrowBoard", [](Level& l) { l.size = R"({"width": 6, "height": 4})"; }, nullptr,
     "board.visibleSize.width: warning: 6 columns: the board is laid out eight wide"},
    {"NoMoveAtTheStart",
     [](Level& l) {
         // All three lists shrink to 8 codes along with the size; otherwise the level could not be
         // loaded and that would be the problem reported.
         l.size = R"({"width": 8, "height": 1})";
         l.tiles = R"([["X","X","X","X","X","X","X","X"]])";
         // A, B and C occur twice, D and E once. No colour has the three pieces a line needs, so
         // no swap can make one.
         l.pieces = R"([["A","B","C","D","E","A","B","C"]])";
         l.subjoin = R"([["@","@","@","@","@","@","@","@"]])";
         // The new tiles hold no jelly, so the old goal of three J would add a second problem; a
         // score goal avoids it.
         l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 1, "target": 500})";
     },
     nullptr, "board.pieces: warning: no possible move at the start"},
    {"CellsNothingRefills",
     [](Level& l) {
         // Two rows of baskets open in column 3: it feeds its diagonal neighbours and, below the
         // first row, theirs; the hole at (1, 7) passes nothing down from the basket above it.
         l.subjoin = R"([["R","R","R","@","R","R","R","R"], ["R","R","R","@","R","R","R","@"],
                         ["L","@","@","@","@","@","@","@"]])";
     },
     nullptr,
     "board: warning: 9 cells are never refilled once emptied, nothing falls or slides into them (under a basket "
     "or honey with no open column beside): (1, 0), (1, 1), (1, 5), (1, 6), (2, 0), (2, 1) and 3 more"},
    {"TutorialNotJson", same, [](Tutorial& t) { t.marks = "["; }, "file: not JSON: "},
    {"TutorialTapLayerOfTheWrongType", same, [](Tutorial& t) { t.tap = "1"; },
     "steps[1].tapLayer: is an integer, wants an object"},
    {"TutorialCellOnAHole", same, [](Tutorial& t) { t.marks = R"(["xxxxxxxx", "0011xxx0", "xxxxxxxx"])"; },
     "steps[0].disabledGemsArray[1]: names cell (1, 7), which is a hole"},
    {"TutorialTapCellOnAHole", same, [](Tutorial& t) { t.tap = R"({"tutorialText": [], "GridCoord": [1, 7]})"; },
     "steps[1].tapLayer.GridCoord: names cell (1, 7), which is a hole"},
    {"TutorialCellOutsideTheBoard", same, [](Tutorial& t) { t.marks = R"(["xxxxxxxx", "0011xxxx", "x", "0"])"; },
     "steps[0].disabledGemsArray[3]: names cell (3, 0), outside the 3 x 8 board"},
    {"TutorialOneCellToSwap", same, [](Tutorial& t) { t.marks = R"(["xxxxxxxx", "1000xxxx"])"; },
     "steps[0].disabledGemsArray: marks 1 cells '1', wants the two of the swap"},
    {"TutorialSwapOfNoNeighbours", same, [](Tutorial& t) { t.marks = R"(["1xxxxxxx", "x0x1xxxx"])"; },
     "steps[0].disabledGemsArray: the cells '1' are no neighbours"},
    {"TutorialSwapMakesNoLine", same, [](Tutorial& t) { t.marks = R"(["xxxxxxxx", "1100xxxx"])"; },
     "steps[0].disabledGemsArray: the swap (1, 0) <> (1, 1) makes no line"},
    {"LinePathNotStraight", lineMode, [](Tutorial& t) { t.marks = R"(["1xxxxxxx", "x0xxxxxx", "xxx1xxxx"])"; },
     "steps[0].disabledGemsArray: the cells '1' are no ends of a straight path of three or more"},
    {"LinePathOfTwo", lineMode, [](Tutorial& t) { t.marks = R"(["1xxxxxxx", "x1xxxxxx"])"; },
     "steps[0].disabledGemsArray: the cells '1' are no ends of a straight path of three or more"},
    {"LinePathWithAGap", lineMode, [](Tutorial& t) { t.marks = R"(["1xxxxxxx", "xxxxxxxx", "xx1xxxxx"])"; },
     "steps[0].disabledGemsArray: the path's cell (1, 1) between its ends is not marked '0'"},
    {"LinePathOfTwoColours", lineMode, [](Tutorial& t) { t.marks = R"(["xxxxxxxx", "101xxxxx"])"; },
     "steps[0].disabledGemsArray: the path from (1, 0) to (1, 2) is no path of one colour"},
    {"TutorialUnknownText", same, [](Tutorial& t) { t.hint.replace(t.hint.find("tip_swap"), 8, "tip_nothing"); },
     "steps[0].hintOverlay.tutorialText: \"tip_nothing\" is no key of the text table"},
    {"TutorialTeachesNoKind", same, [](Tutorial& t) { t.teaches = R"(["tile:J", "tile:Q"])"; },
     "teaches[1]: \"tile:Q\": no tile \"Q\""},
    {"TutorialTeachesNoCategory", same, [](Tutorial& t) { t.teaches = R"(["jelly"])"; },
     "teaches[0]: \"jelly\" names no kind"},
    {"TutorialLevelThatCannotLoad", [](Level& l) { l.whole = "[]"; }, [](Tutorial&) {},
     "file: its level "},
};

// The lambda names each test after its row, as in Rules/CheckerTest.FindsTheOneProblem/NotJson, so
// that a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, CheckerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// ---- the teaching order of a whole set ---------------------------------------------------------

// Three levels: 1 plain fruit for a score in moves (its tutorial teaches all that), 2 the same
// with crates to collect, 3 the same again; the configuration runs the tutorials of 1 and 2.
struct Set {
    // Level n is at index n - 1, and the same holds for teaches.
    Level levels[3];
    // An empty entry means that the level gets no tutorial file. The first list names all that
    // level 1 shows: the mode, the five pieces that drop in, the goal and the limit, eight in all.
    std::string teaches[3] = {R"(["mode:swap", "piece:A", "piece:B", "piece:C", "piece:D", "piece:E", "goal:score",
                                   "limit:moves"])",
                              R"(["piece:W", "goal:pieces"])", ""};
    // Goes into tutorial.json as it stands. It is kept apart from teaches so that a tutorial's
    // file can exist without being listed.
    std::string listed = "[1, 2]";

    // Takes the jelly, the lock and the action chance out of the default level, since each would
    // be one more kind to teach. The hole at (1, 7) stays because the pieces list has its blank
    // there.
    Set() {
        for (Level& l : levels) {
            l.tiles = R"([["X","X","X","X","X","X","X","X"], ["X","X","X","X","X","X","X","O"],
                          ["X","X","X","X","X","X","X","X"]])";
            l.subjoin = R"([["@","@","@","@","@","@","@","@"], ["@","@","@","@","@","@","@","@"],
                            ["@","@","@","@","@","@","@","@"]])";
            l.objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 1, "target": 500})";
            l.actions = "{}";
        }
        // Runs after the loop, so only level 2 gets the crate and the goal for it. That makes it
        // the first level with piece:W and goal:pieces, the two that its tutorial names.
        levels[1].pieces.replace(levels[1].pieces.find("\"B\""), 3, "\"W\"");
        levels[1].objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 2, "target": {"W": -1}})";
    }
};

// Unlike Case, this gives the full list of lines, each complete; an empty list means that the set
// has to pass.
struct OrderCase {
    const char* name;
    std::function<void(Set&)> change;
    std::vector<std::string> lines;  // "file: field: what", the file below the scratch directory
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class TeachingOrderCases : public ShippedTablesTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Writes a whole set of files and checks the directory as one, because whether a kind is new
    // depends on the levels before it.
    std::vector<std::string> problemsOf(const Set& set) {
        for (int n = 1; n <= 3; ++n) {
            writeFile("kpx_guanqia/" + std::to_string(n) + ".json", set.levels[n - 1].json());
            // Level 3 usually stops here, so it has a level file but no tutorial.
            if (set.teaches[n - 1].empty()) continue;
            Tutorial tutorial;
            tutorial.teaches = set.teaches[n - 1];
            // The three zeros give the four digits of the file name only for numbers below 10,
            // enough for three levels.
            writeFile("kpx_Doc_JSON/tutorial_000" + std::to_string(n) + ".json", tutorial.json());
        }
        writeFile("kpx_Doc_JSON/tutorial.json", "{\"kpxTutorialLevelID\": " + set.listed + "}");
        std::vector<std::string> lines;
        // Cuts just the scratch directory and its slash. The file name stays in the line, as the
        // problems may belong to different levels.
        for (const kpxcheck::Problem& problem : kpxcheck::checkTeachingOrder(m_scratch))
            lines.push_back(problem.line().substr(m_scratch.size() + 1));
        return lines;
    }
};

TEST_P(TeachingOrderCases, FindsWhatIsNotTaught) {
    Set set;
    GetParam().change(set);
    // Compares whole vectors, so the order of the lines counts as well as their text.
    EXPECT_EQ(problemsOf(set), GetParam().lines);
}

// The first row is the clean set, the others change one thing about it. NoTutorial puts F in place
// of E in level 3, which nothing before it has shown. In MoreThanTwoNewThings level 2 brings
// piece:W, goal:pieces and special:striped, three where two are allowed.
// TheFirstLevelLaysTheGround adds a ninth name to level 1 and still passes, so that limit does not
// hold for the first level.
const OrderCase kOrderCases[] = {
    {"EveryFirstTaught", [](Set&) {}, {}},
    {"AKindSeenBeforeNeedsNoTutorial",
     [](Set& s) { s.levels[2] = s.levels[1]; },
     {}},
    {"NoTutorial",
     [](Set& s) { s.levels[2].spawn = R"({"A": 20, "B": 20, "C": 20, "D": 20, "F": 20})"; },
     {"kpx_guanqia/3.json: board: first level with piece:F, and it has no tutorial (tutorial_0003.json listed in "
      "tutorial.json)"}},
    {"TutorialThatDoesNotRun",  // its file is there, but the configuration does not list it
     [](Set& s) { s.listed = "[1]"; },
     {"kpx_guanqia/2.json: Objective.targetType: first level with goal:pieces, and it has no tutorial "
      "(tutorial_0002.json listed in tutorial.json)",
      "kpx_guanqia/2.json: board: first level with piece:W, and it has no tutorial (tutorial_0002.json listed in "
      "tutorial.json)"}},
    {"TutorialNamingSomethingElse",
     [](Set& s) { s.teaches[1] = R"(["piece:V", "goal:pieces"])"; },
     {"kpx_guanqia/2.json: board: first level with piece:W, and tutorial_0002.json does not name it in \"teaches\"",
      "kpx_guanqia/2.json: teaching order: warning: tutorial_0002.json teaches piece:V, which the level does not have"}},
    {"WhatARemovalLeavesComesWithIt",  // a double crate leaves a crate: both are new
     [](Set& s) {
         // Searches for the "W" that the constructor of Set put there, not for the "B" of the
         // default level.
         s.levels[1].pieces.replace(s.levels[1].pieces.find("\"W\""), 3, "\"V\"");
         // Back to the score goal of level 1, so that goal:pieces is not new and the two crates
         // are the only new things.
         s.levels[1].objective = R"({"levelTpye": 1, "levelCondition": 20, "targetType": 1, "target": 500})";
         // Names the double crate alone, which leaves piece:W as the one kind not taught.
         s.teaches[1] = R"(["piece:V"])";
     },
     {"kpx_guanqia/2.json: board: first level with piece:W, and tutorial_0002.json does not name it in \"teaches\""}},
    {"MoreThanTwoNewThings",  // a special made by lines counts where a tutorial teaches it
     [](Set& s) { s.teaches[1] = R"(["piece:W", "goal:pieces", "special:striped"])"; },
     {"kpx_guanqia/2.json: teaching order: warning: brings 3 new things at once; a level should bring one, or two "
      "taught together"}},
    {"TheFirstLevelLaysTheGround", [](Set& s) { s.teaches[0].insert(1, "\"special:striped\", "); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Rules, TeachingOrderCases, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

}  // namespace
