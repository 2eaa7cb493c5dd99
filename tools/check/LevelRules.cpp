// The rules for level files (Checker.h).
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "Checker.h"
#include "Json.h"
#include "LevelKinds.h"
#include "Refill.h"
#include "StartingBoard.h"
#include "bot/Swaps.h"
#include "engine/core/Log.h"
#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"

namespace kpxcheck {
namespace {

// Widths below this get the layout warning in checkLayout.
constexpr int kScreenColumns = 8;
// How many cells the refill warning names before it only counts the rest.
constexpr size_t kCellsListed = 6;

// The key field is passed as a member pointer because the tables name it differently: Key in three
// of them, ActionKey in the action table.
template <class Record>
bool hasRow(const std::vector<Record>& rows, std::string Record::*key, const std::string& value) {
    for (const Record& row : rows)
        if (row.*key == value) return true;
    return false;
}

bool isPiece(const std::string& key) { return hasRow(kpx_ObjData::SharedGameObjData()->GetOBJData(), &OBJ::Key, key); }
bool isTile(const std::string& key) { return hasRow(kpx_GridData::SharedGridData()->GetGridData(), &Grid::Key, key); }
bool isOverlay(const std::string& key) {
    return hasRow(kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData(), &Subjoin::Key, key);
}
// The actions a piece can carry: the bomb and the clock, when the action table has them.
bool isPieceAction(const std::string& key) {
    // Both conditions are needed: other rows of the action table are not accepted on a piece, and
    // B or T without a row is not accepted either.
    return (key == "B" || key == "T") &&
           hasRow(kpx_ActionData::SharedActionData()->GetActionData(), &ObjAction::ActionKey, key);
}

std::string pieceKeyOf(const std::string& code) { return code.substr(0, code.find('#')); }

// What is wrong with a piece code; empty when nothing is.
std::string pieceCodeProblem(const std::string& code) {
    // These codes stand for a random cell or for no piece, so they pass without a table lookup.
    if (code == "@" || code == " " || code == "Z") return "";
    // The key is judged before the action, so "Q#B" without a row for Q is reported as an unknown
    // piece. A code equal to its key has no '#' and is done.
    const std::string key = pieceKeyOf(code);
    if (!isPiece(key)) return "\"" + code + "\" is no piece code (the piece table has no \"" + key + "\")";
    if (key == code) return "";
    // "A#T" passes: three characters, '#' in the middle, T after it. "A#" fails on its length and
    // "A#X" on its action.
    if (code.size() != 3 || code[1] != '#' || !isPieceAction(code.substr(2)))
        return "\"" + code + "\": an action is written as one key letter, '#' and B (bomb) or T (clock)";
    return "";
}

// Checks one level file in two stages: first the JSON for member types and ranges, then the level
// as the game loaded it, for codes, goals and layout. Both stages add to the same Problems, so one
// run can report many faults instead of stopping at the first. The loaded level is the shared
// kpx_LevelData instance, so a run replaces whatever level was loaded before.
class LevelRules {
public:
    LevelRules(const std::string& path, Problems& problems) : m_path(path), m_problems(problems) {}

    void run() {
        rapidjson::Document doc;
        // Without a parsed object there is nothing to check, and parseObjectFile has been given
        // the problem list to report to.
        if (!parseObjectFile(m_path, doc, m_problems)) return;
        // Runs before the load, so that wrong types and numbers are listed even when the game then
        // refuses the level.
        checkTypes(doc);
        std::string refusal;
        {
            // The inner block ends the capture right after the load; the checks below run outside
            // it.
            engine::LogCapture quiet;  // the checker reports in its own words
            if (!m_level.LoadLevelFile(std::filesystem::absolute(m_path).string(), &refusal)) {
                m_problems.error("board", "the game cannot load the level: " + refusal);
                return;
            }
        }
        // Must follow a successful load, since it reads m_level, and come before checkGoals and
        // checkLayout, which read the holes and keys of m_board.
        m_board = StartingBoard::of(m_level);
        checkCodes();
        checkChanceKeys(doc);
        checkGoals(doc);
        checkLayout();
    }

private:
    // ---- types and numbers -----------------------------------------------------------------

    void checkTypes(const Value& doc) {
        // A null result means there is no such object to look into, so the checks nested under it
        // are skipped.
        if (const Value* board = objectMember(doc, "", "board", m_problems)) {
            if (const Value* size = objectMember(*board, "board", "visibleSize", m_problems)) {
                int side = 0;
                // The size is compared only when intMember could read it, so a member of the wrong
                // type does not also get a range message.
                for (const char* key : {"width", "height"})
                    if (intMember(*size, "board.visibleSize", key, m_problems, side) && side < 1)
                        m_problems.error(fieldName("board.visibleSize", key), "is " + std::to_string(side) +
                                                                                 ", a board needs at least one");
            }
            // Only the presence of arrays is looked at here; checkCodes judges their contents
            // after the load.
            for (const char* key : {"tiles", "pieces", "subjoin"}) arrayMember(*board, "board", key, m_problems);
        }
        if (const Value* objective = objectMember(doc, "", "Objective", m_problems)) checkObjective(*objective);
        // Spawn weights are relative and may be large, while action chances are percentages and
        // stop at 100. Both bounds are inclusive.
        checkChances(doc, "gemSpawnChance", 0, 1000000);
        checkChances(doc, "ActionChance", 0, 100);
        checkStars(doc);
    }

    void checkObjective(const Value& objective) {
        const std::string at = "Objective";
        // limit is read first because the levelCondition message depends on it: levelTpye 2 with
        // levelCondition 0 says the level has no seconds to play, otherwise it says moves.
        int limit = 0, condition = 0, goal = 0;
        if (intMember(objective, at, "levelTpye", m_problems, limit) && limit != 1 && limit != 2)
            m_problems.error("Objective.levelTpye", "is " + std::to_string(limit) + ", wants 1 (moves) or 2 (time)");
        if (intMember(objective, at, "levelCondition", m_problems, condition) && condition < 1)
            m_problems.error("Objective.levelCondition", "is " + std::to_string(condition) + ": the level has no " +
                                                             (limit == 2 ? "seconds" : "moves") + " to play");
        // The shape of target depends on the goal type, so without a readable type the check ends
        // here.
        if (!intMember(objective, at, "targetType", m_problems, goal)) return;
        if (goal < 1 || goal > 3) {
            m_problems.error("Objective.targetType",
                             "is " + std::to_string(goal) + ", wants 1 (score), 2 (pieces) or 3 (tiles)");
            return;
        }
        // A score goal has a plain integer as target; the other two types have an object that maps
        // keys to counts.
        if (goal == 1) {
            int score = 0;
            if (intMember(objective, at, "target", m_problems, score) && score < 1)
                m_problems.error("Objective.target", "is " + std::to_string(score) + ", a score to reach is above 0");
            return;
        }
        if (const Value* target = objectMember(objective, at, "target", m_problems)) {
            for (const auto& m : target->GetObject()) {
                const std::string field = "Objective.target." + std::string(m.name.GetString());
                // Zero passes here, and so does -1 for all on the board. Whether any goal remains
                // after loading is judged in checkGoals.
                if (!m.value.IsInt()) {
                    m_problems.error(field, "is no integer (a count, or -1 for all on the board)");
                } else if (m.value.GetInt() < -1) {
                    m_problems.error(field, "is " + std::to_string(m.value.GetInt()) + ", wants a count or -1");
                }
            }
        }
    }

    // Checks the numbers only; whether the keys exist is left to checkChanceKeys. With bounds 0
    // and 100, a value of 101 is reported as "is 101, wants 0 to 100".
    void checkChances(const Value& doc, const char* key, int low, int high) {
        const Value* chances = objectMember(doc, "", key, m_problems);
        if (!chances) return;
        for (const auto& m : chances->GetObject()) {
            const std::string field = fieldName(key, m.name.GetString());
            if (!m.value.IsInt()) {
                m_problems.error(field, "is no integer");
            } else if (m.value.GetInt() < low || m.value.GetInt() > high) {
                m_problems.error(field, "is " + std::to_string(m.value.GetInt()) + ", wants " + std::to_string(low) +
                                            " to " + std::to_string(high));
            }
        }
    }

    void checkStars(const Value& doc) {
        int scores[3] = {0, 0, 0};
        bool read = true;
        for (int i = 0; i < 3; ++i) {
            const std::string key = "levelMasteryScore" + std::to_string(i + 1);
            // intMember stands left of && so that it still runs after an earlier failure, and all
            // three scores get their own message. With read first, the first failure would hide
            // the others.
            read = intMember(doc, "", key.c_str(), m_problems, scores[i]) && read;
        }
        // The comparisons below need three real scores; a zero left from the start values would
        // give misleading messages.
        if (!read) return;
        if (scores[0] < 1) m_problems.error("levelMasteryScore1", "is " + std::to_string(scores[0]) + ", wants above 0");
        // Scores must rise strictly. For 1000, 1000, 3000 only star 2 is reported: 1000 does not
        // rise above star 1's 1000, while 3000 rises above 1000.
        for (int i = 1; i < 3; ++i)
            if (scores[i] <= scores[i - 1])
                m_problems.error("levelMasteryScore" + std::to_string(i + 1),
                                 std::to_string(scores[i]) + " does not rise above star " + std::to_string(i) + "'s " +
                                     std::to_string(scores[i - 1]));
    }

    // ---- codes -----------------------------------------------------------------------------

    std::string cellField(const char* grid, size_t index) const {
        // Cells are stored row by row and counted from 0, so with a width of 8, index 21 becomes
        // row 2, column 5. The width must be above 0, as it is the divisor.
        const size_t cols = static_cast<size_t>(m_level.m_boardSize.width);
        return std::string("board.") + grid + " (" + std::to_string(index / cols) + ", " +
               std::to_string(index % cols) + ")";
    }

    void checkCodes() {
        // One index walks the three code lists together, so the piece and overlay lists need at
        // least as many entries as the tile list. A cell can get up to three problems, one per
        // list.
        for (size_t i = 0; i < m_level.m_tileCodes.size(); ++i) {
            const std::string& tile = m_level.m_tileCodes[i];
            if (!isTile(tile)) m_problems.error(cellField("tiles", i), "\"" + tile + "\" is no tile key");
            const std::string piece = pieceCodeProblem(m_level.m_pieceCodes[i]);
            if (!piece.empty()) m_problems.error(cellField("pieces", i), piece);
            const std::string& overlay = m_level.m_subjoinCodes[i];
            if (overlay != "@" && !isOverlay(overlay))
                m_problems.error(cellField("subjoin", i), "\"" + overlay + "\" is no overlay key (\"@\" for none)");
        }
    }

    void checkChanceKeys(const Value& doc) {
        // Pairs each member with the test for its keys and the word for the message. isPiece and
        // isPieceAction have the same signature, which lets both tuples share one list.
        for (const auto& [key, known, what] :
             {std::tuple{"gemSpawnChance", &isPiece, "piece"}, std::tuple{"ActionChance", &isPieceAction, "piece action"}}) {
            auto it = doc.FindMember(key);
            // A missing member or a wrong type is skipped without a word, since checkTypes has
            // already looked at both.
            if (it == doc.MemberEnd() || !it->value.IsObject()) continue;
            for (const auto& m : it->value.GetObject())
                if (!known(m.name.GetString()))
                    m_problems.error(fieldName(key, m.name.GetString()), std::string("is no ") + what + " key");
        }
        // From the file: the loader stands equal weights in for none above 0.
        bool anyWeight = false;
        // A weight counts only if its key has a row in the piece table, so a single positive
        // weight on an unknown key still gives the error. Fractions such as 0.5 count here,
        // although checkChances reports them as no integer.
        auto spawn = doc.FindMember("gemSpawnChance");
        if (spawn != doc.MemberEnd() && spawn->value.IsObject())
            for (const auto& m : spawn->value.GetObject())
                anyWeight = anyWeight || (isPiece(m.name.GetString()) && m.value.IsNumber() && m.value.GetDouble() > 0);
        if (!anyWeight) m_problems.error("gemSpawnChance", "no piece has a weight above 0: nothing can drop in");
        // Reads the weights of the loaded level, unlike the test above, so it also covers weights
        // the loader put in.
        checkSpawnedPiecesMatch();
    }

    // A kind that drops in but never lines up piles up until the board has no move left (a
    // damaged piece table row loses its CanMatch the same way).
    void checkSpawnedPiecesMatch() {
        for (const auto& [key, weight] : m_level.m_spawnChances) {
            // A weight of 0 drops nothing, and a key outside the piece table has no row whose
            // CanMatch could be read.
            if (weight <= 0 || !isPiece(key)) continue;
            const OBJ record = kpx_ObjData::SharedGameObjData()->GetOBJByKey(key);
            if (record.CanMatch != "Y")
                m_problems.error(fieldName("gemSpawnChance", key),
                                 "drops \"" + key + "\", a piece that can never match (its CanMatch in the piece "
                                 "table is \"" + record.CanMatch + "\", not \"Y\")");
        }
    }

    // ---- goals -----------------------------------------------------------------------------

    int spawnWeight(const std::string& key) const {
        // A key that is not listed gives 0, the same answer as one that is listed but does not
        // drop.
        for (const auto& [piece, weight] : m_level.m_spawnChances)
            if (piece == key) return weight;
        return 0;
    }

    // Pieces on the board (not on holes) by key.
    std::map<std::string, int> piecesOnBoard() const {
        std::map<std::string, int> count;
        // A piece with an action counts under its plain key, so "A#B" and "A" together make 2 of
        // "A". Codes such as "@" get entries of their own, which matter only to a table row with
        // that key.
        for (size_t i = 0; i < m_level.m_pieceCodes.size(); ++i)
            if (!m_board.holes[i]) ++count[pieceKeyOf(m_level.m_pieceCodes[i])];
        return count;
    }

    void checkGoals(const Value& doc) {
        // The target is looked for at the top level of the file when there is no Objective object.
        const Value& objective = doc.HasMember("Objective") ? doc["Objective"] : doc;
        // Score goals leave here, since their target is a number; so does a target that is
        // missing.
        if (!objective.IsObject() || !objective.HasMember("target") || !objective["target"].IsObject()) return;
        const int type = m_level.m_targetType;
        if (type != 2 && type != 3) return;
        // Names come from the file, so that an unknown key is reported as written; the counts
        // judged further down come from the loaded level.
        for (const auto& m : objective["target"].GetObject()) {
            const std::string key = m.name.GetString();
            if (!(type == 2 ? isPiece(key) : isTile(key)))
                m_problems.error("Objective.target." + key, std::string("is no ") + (type == 2 ? "piece" : "tile") + " key");
        }
        // The loaded level keeps piece goals and tile goals in separate lists, and only the one
        // for this goal type is read.
        const std::vector<targetNum>& goals = type == 2 ? m_level.m_objTargets : m_level.m_gridTargets;
        if (goals.empty()) m_problems.error("Objective.target", "no goal: every count is 0, or -1 with none on the board");
        for (const targetNum& goal : goals) {
            if (type == 2) {
                checkPieceGoal(goal);
            } else {
                checkTileGoal(goal);
            }
        }
    }

    // Asks two questions in order: whether the piece can appear at all, and, if no source of it
    // drops in, whether the starting board holds enough.
    void checkPieceGoal(const targetNum& goal) {
        const std::map<std::string, int> onBoard = piecesOnBoard();
        const std::vector<OBJ>& rows = kpx_ObjData::SharedGameObjData()->GetOBJData();
        const std::set<std::string> brought = piecesBrought(m_level, m_board.holes);
        const std::string field = "Objective.target." + goal.Key;
        // piecesBrought follows removal and merging, so a piece that is neither on the board nor
        // dropped still passes when another one turns into it.
        if (!brought.count(goal.Key)) {
            m_problems.error(field, "collects \"" + goal.Key + "\", which neither the board nor gemSpawnChance brings");
            return;
        }
        // Without any dropping in (itself or what becomes it), the board must hold them all.
        int held = 0;
        for (const OBJ& row : rows) {
            // A row is a source of the goal if it is the piece itself, leaves it behind when
            // removed, or merges into it. Merging counts only with RemoveMode "2", as in
            // piecesBrought.
            const bool becomesIt = row.Key == goal.Key || row.RemoveTo == goal.Key ||
                                   (row.RemoveMode == "2" && row.CompoundKey == goal.Key);
            if (!becomesIt) continue;
            // One source that drops in, or that names the goal as its CompoundKey, ends the check
            // without a problem, because the count on the starting board is then not the limit.
            if (spawnWeight(row.Key) > 0 || row.CompoundKey == goal.Key) return;
            auto it = onBoard.find(row.Key);
            if (it != onBoard.end()) held += it->second;
        }
        // With 2 of the goal piece and 2 of a piece whose RemoveTo is the goal, held is 4: a goal
        // of 4 passes and a goal of 5 is an error.
        if (goal.Count > held)
            m_problems.error(field, "collects " + std::to_string(goal.Count) + " \"" + goal.Key +
                                        "\", the board holds " + std::to_string(held) + " and none drop in");
    }

    void checkTileGoal(const targetNum& goal) {
        const std::string field = "Objective.target." + goal.Key;
        const Grid record = kpx_GridData::SharedGridData()->GetGridByKey(goal.Key);
        // A tile that removals do not damage cannot be cleared by them, so its count need not be
        // looked at.
        if (record.HitByRemove != "Y") {
            m_problems.error(field, "clears \"" + goal.Key + "\", a tile that no removal damages");
            return;
        }
        // Tiles of the key and the layers that turn into it when damaged.
        int held = 0;
        for (const std::string& code : m_level.m_tileCodes) {
            std::string key = code;
            // Follows NextKey from the tile on the board until the goal key turns up or the table
            // has no such key. With X turning into Y and a goal of Y, one X and one Y make held 2.
            // The cap of eight steps ends a chain that loops.
            for (int layer = 0; layer < 8 && key != goal.Key && isTile(key); ++layer)
                key = kpx_GridData::SharedGridData()->GetGridByKey(key).NextKey;
            if (key == goal.Key) ++held;
        }
        if (goal.Count > held)
            m_problems.error(field, "clears " + std::to_string(goal.Count) + " \"" + goal.Key +
                                        "\", more than the " + std::to_string(held) + " the board holds");
    }

    // ---- layout ----------------------------------------------------------------------------

    void checkLayout() {
        const int cols = static_cast<int>(m_level.m_boardSize.width);
        // Seven columns get the warning, eight or more do not. Widths below 1 are left to
        // checkTypes.
        if (cols > 0 && cols < kScreenColumns)
            m_problems.warning("board.visibleSize.width", std::to_string(cols) +
                                                              " columns: the board is laid out eight wide and sits "
                                                              "left of centre (make narrower shapes with holes)");
        // With random cells the pieces are not known before play, so finding no swap would prove
        // nothing and the search is skipped.
        if (!m_board.hasRandomCells && kpxbot::legalSwaps(m_board.keys).empty())
            m_problems.warning("board.pieces", "no possible move at the start");
        checkRefill();
    }

    void checkRefill() {
        const std::vector<kpxbot::Cell> never = cellsNeverRefilled(m_level);
        if (never.empty()) return;
        std::string cells;
        // With 8 such cells, six are written as (row, column) and the text ends in "and 2 more".
        for (size_t i = 0; i < never.size() && i < kCellsListed; ++i)
            cells += (i ? ", (" : "(") + std::to_string(never[i].row) + ", " + std::to_string(never[i].col) + ")";
        if (never.size() > kCellsListed) cells += " and " + std::to_string(never.size() - kCellsListed) + " more";
        m_problems.warning("board", std::to_string(never.size()) + " cells are never refilled once emptied, " +
                                        "nothing falls or slides into them (under a basket or honey with no open "
                                        "column beside): " + cells);
    }

    std::string m_path;
    // Held by reference, so the caller's Problems must outlive this object.
    Problems& m_problems;
    // Refers to the one shared level, whose contents hold only until the next LoadLevelFile.
    kpx_LevelData& m_level = *kpx_LevelData::getInstance();
    // Filled by run once the level is loaded; the checks that read it must not run earlier.
    StartingBoard m_board;
};

}  // namespace

// Builds a fresh LevelRules for the call, so nothing but the shared level carries over between
// files.
void checkLevel(const std::string& path, Problems& problems) { LevelRules(path, problems).run(); }

}  // namespace kpxcheck
