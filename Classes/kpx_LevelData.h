#pragma once
// The level loader: the most recently loaded level file "kpx_guanqia/%d.json".
//
// One instance per process from getInstance(); deleted outright at application teardown, after
// which the accessor creates an empty one again. The members are read directly by the board, the
// pieces and the HUD and written only by InitLveleData.
// Cells are numbered row-major from the top left: cell (row, col) is col + columns * row in the
// three code lists, which hold exactly columns x rows codes. Goals, spawn weights and action
// chances come in the order of the piece, tile and action tables, not in the file's order, so the
// tables must be loaded first.
// A file that cannot be used (missing, not JSON, not an object, or a board that is not what the
// board builder can build: negative sizes, more than kMaxCells cells, code lists of another
// length or with entries that are not strings) changes nothing: the previous level stays, with a
// log line. Other missing or mistyped values read as 0 or as empty lists, with a log line each;
// the optional play mode reads as swap mode when it is absent, and when it is no mode (logged).
// Values that would make the level endless are refused, with a log line, for playable ones: a
// limit kind other than moves or time reads as moves, a limit below 1 as kDefaultMoves moves or
// kDefaultSeconds seconds, and spawn weights below 0 as 0; a spawn list with no weight above 0
// (or none at all) gives the kinds it names, or kDefaultSpawnKeys, equal weights.
// A successful load replaces everything except the goal list of the other goal type (and the
// score target of a piece or tile level), which keep their old contents and are not consulted.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "kpx_Property.h"
#include "targetNum.h"

class kpx_LevelData {
public:
    static constexpr int kMaxCells = 81;  // the board builder's per-cell tables hold 81 entries
    static constexpr int kLineMode = 1;   // values of m_removeType, as RemoveType numbers them
    static constexpr int kSwapMode = 2;
    static constexpr int kDefaultMoves = 20;
    static constexpr int kDefaultSeconds = 60;
    static constexpr const char* kDefaultSpawnKeys[] = {"A", "B", "C", "D", "E"};

    static kpx_LevelData* getInstance();
    ~kpx_LevelData();

    void InitLveleData(int level);
    // Loads the level file at `path` (found as the game finds its files); false, with the reason in
    // `refusal` when given, when it cannot be used (the previous level then stays).
    bool LoadLevelFile(const std::string& path, std::string* refusal = nullptr);
    // A file whose text is the one parsed last is not parsed again. With verifying on (tests), it
    // is all the same: the document must be the one kept.
    static void setVerifyReusedParses(bool on);
    static const kpx_SkipCheck& reusedParseChecks();
    engine::Size GetViewSize() const { return m_boardSize; }
    // The tile code of cell `index`; "" for a cell the board does not have.
    std::string GetGridTileById(int index) const;

    int m_masteryScore[3] = {0, 0, 0};  // scores for one, two and three stars
    std::vector<std::string> m_tileCodes;
    std::vector<std::string> m_pieceCodes;
    std::vector<std::string> m_subjoinCodes;
    std::vector<std::pair<std::string, int>> m_spawnChances;   // piece key, weight
    std::vector<std::pair<std::string, int>> m_actionChances;  // action key, percent
    engine::Size m_boardSize;  // width = columns, height = rows
    int m_levelType = 0;       // 1 moves, 2 time
    int m_levelCondition = 0;  // number of moves or of seconds
    int m_targetType = 0;      // 1 score, 2 pieces, 3 tiles
    int m_target = 0;          // the score to reach (type 1)
    // The play mode ("removeType", optional): 1 line mode, 2 swap mode (also when absent).
    int m_removeType = kSwapMode;
    std::vector<targetNum> m_objTargets;
    std::vector<targetNum> m_gridTargets;

private:
    kpx_LevelData() = default;
    kpx_LevelData(const kpx_LevelData&) = default;
    kpx_LevelData& operator=(const kpx_LevelData&) = default;

    static kpx_LevelData* s_instance;
};
