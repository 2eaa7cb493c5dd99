/*
 * Turns the loaded level into a set of "category:key" names and judges names written by hand
 * against the same vocabulary. kindsOf walks the cells once, marking holes and following tile and
 * overlay layers, then passes the hole marks to piecesBrought, which adds pieces until removal and
 * merging bring nothing new. teachingNameProblem reads the tables and fixed word lists, not a
 * level. Tile, piece and overlay codes share one cell index, so the three lists must line up.
 */
#include "LevelKinds.h"

#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"

namespace kpxcheck {
namespace {

// Without a '#', find gives npos and the whole code comes back: "A#B" and "A" both give "A".
std::string pieceKeyOf(const std::string& code) { return code.substr(0, code.find('#')); }

bool isHoleTile(const std::string& key) { return kpx_GridData::SharedGridData()->GetGridByKey(key).NullGrid == "Y"; }

// A key and the keys it turns into (`next` of each, until "N" or a key seen), added to `into`.
template <class Next>
void addWithLayers(std::string key, std::set<std::string>& into, Next next) {
    // A failed insert ends the walk, so layers that lead back to an earlier key cannot loop. With
    // X turning into Y and Y into "N", X and Y are added.
    for (int layer = 0; layer < 8 && key != "N" && !key.empty() && into.insert(key).second; ++layer) key = next(key);
}

template <class Record>
bool hasRow(const std::vector<Record>& rows, const std::string& key) {
    for (const Record& row : rows)
        if (row.Key == key) return true;
    return false;
}

}  // namespace

std::set<std::string> piecesBrought(const kpx_LevelData& level, const std::vector<bool>& holes) {
    std::set<std::string> brought;
    for (size_t i = 0; i < level.m_pieceCodes.size(); ++i) {
        const std::string key = pieceKeyOf(level.m_pieceCodes[i]);
        // "@" is a random cell, and the other two codes put no piece on the board, so none of them
        // names a kind.
        if (!holes[i] && key != "@" && key != " " && key != "Z") brought.insert(key);
    }
    for (const auto& [key, weight] : level.m_spawnChances)
        if (weight > 0) brought.insert(key);
    const std::vector<OBJ>& rows = kpx_ObjData::SharedGameObjData()->GetOBJData();
    // Passes repeat because a row can bring in a key whose own row was already passed. A further
    // pass needs a new key, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        // "N" means nothing to turn into; it also replaces CompoundKey for rows whose RemoveMode
        // is not "2", as those do not merge.
        for (const OBJ& row : rows) {
            if (!brought.count(row.Key)) continue;
            // CompoundKey "B" means "no merge", never the yellow fruit.
            for (const std::string& next : {row.RemoveTo, row.RemoveMode == "2" ? row.CompoundKey : std::string("N")})
                if (next != "N" && next != "B" && brought.insert(next).second) grew = true;
        }
    }
    return brought;
}

std::set<std::string> kindsOf(const kpx_LevelData& level) {
    std::set<std::string> kinds{level.m_removeType == kpx_LevelData::kLineMode ? "mode:line" : "mode:swap",
                                level.m_levelType == 2 ? "limit:time" : "limit:moves"};
    static const char* const goals[] = {"goal:score", "goal:pieces", "goal:tiles"};
    // Types 1 to 3 map to indexes 0 to 2, so 2 gives "goal:pieces"; other values add no goal
    // instead of reading outside the array.
    if (level.m_targetType >= 1 && level.m_targetType <= 3) kinds.insert(goals[level.m_targetType - 1]);

    std::vector<bool> holes;
    std::set<std::string> tiles, overlays;
    const kpx_GridData& tileTable = *kpx_GridData::SharedGridData();
    const kpx_SubjoinData& overlayTable = *kpx_SubjoinData::SharedGameSubjoinData();
    for (size_t i = 0; i < level.m_tileCodes.size(); ++i) {
        // Pushed before the skip, so that holes has an entry for hole cells too and its index
        // still fits m_pieceCodes in piecesBrought.
        holes.push_back(isHoleTile(level.m_tileCodes[i]));
        if (holes.back()) continue;
        addWithLayers(level.m_tileCodes[i], tiles, [&](const std::string& key) { return tileTable.GetGridByKey(key).NextKey; });
        if (level.m_subjoinCodes[i] != "@")
            addWithLayers(level.m_subjoinCodes[i], overlays,
                          [&](const std::string& key) { return overlayTable.GetSubjoinByKey(key).NextKey; });
        const std::string& code = level.m_pieceCodes[i];
        if (code.size() == 3 && code[1] == '#') kinds.insert(std::string("action:") + code[2]);
    }
    const std::vector<Grid>& tileRows = tileTable.GetGridData();
    // With an empty table this is "", which equals no collected key because addWithLayers drops
    // empty keys.
    const std::string plain = tileRows.empty() ? "" : tileRows.back().Key;
    for (const std::string& key : tiles)
        if (key != plain && !isHoleTile(key)) kinds.insert("tile:" + key);
    for (const std::string& key : overlays) kinds.insert("overlay:" + key);
    for (const std::string& key : piecesBrought(level, holes)) kinds.insert("piece:" + key);
    for (const auto& [key, percent] : level.m_actionChances)
        if (percent > 0) kinds.insert("action:" + key);
    return kinds;
}

// Both prefixes are eight characters with the colon; a shorter name simply compares unequal.
bool isReadFromLevels(const std::string& name) {
    return name.compare(0, 8, "special:") != 0 && name.compare(0, 8, "booster:") != 0;
}

std::string teachingNameProblem(const std::string& name) {
    // A name without a colon is taken whole as the kind with an empty key, so "goal" is answered
    // with: no goal "".
    const size_t colon = name.find(':');
    const std::string kind = name.substr(0, colon), key = colon == std::string::npos ? "" : name.substr(colon + 1);
    const auto oneOf = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key == k) return true;
        return false;
    };
    bool known = false;
    if (kind == "piece") known = hasRow(kpx_ObjData::SharedGameObjData()->GetOBJData(), key) && key != "Z";
    else if (kind == "tile") known = hasRow(kpx_GridData::SharedGridData()->GetGridData(), key);
    else if (kind == "overlay") known = hasRow(kpx_SubjoinData::SharedGameSubjoinData()->GetGameSubjoinData(), key);
    else if (kind == "action") known = oneOf({"B", "T"});
    else if (kind == "goal") known = oneOf({"score", "pieces", "tiles"});
    else if (kind == "limit") known = oneOf({"moves", "time"});
    else if (kind == "mode") known = oneOf({"swap", "line"});
    else if (kind == "special") known = oneOf({"striped", "diagonal"});
    else if (kind == "booster") known = oneOf({"bar"});
    else return "\"" + name + "\" names no kind (piece:, tile:, overlay:, action:, goal:, limit:, mode:, special: or booster:)";
    return known ? "" : "\"" + name + "\": no " + kind + " \"" + key + "\"";
}

}  // namespace kpxcheck
