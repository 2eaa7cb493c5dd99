/*
 * Finds playable cells that stay empty once cleared, in one sweep from the top row down. rulesOf
 * reduces a cell's tile and lasting overlay to three flags; cellsNeverRefilled combines them with
 * the filled marks of higher rows. That order is required, because a cell is judged by marks that
 * must already be set.
 */
#include "Refill.h"

#include "kpx_GridData.h"
#include "kpx_SubjoinData.h"

namespace kpxcheck {
namespace {

struct CellRules {
    bool playable = false;   // no hole
    bool passes = false;     // a piece may leave the cell downward, or fall through it
    bool receiving = false;  // holds its piece, but a falling piece comes to rest in it
};

CellRules rulesOf(const std::string& tileCode, const std::string& overlayCode) {
    const Grid tile = kpx_GridData::SharedGridData()->GetGridByKey(tileCode);
    CellRules cell;
    cell.playable = tile.NullGrid != "Y";
    cell.passes = tile.TileCanFall != "N";
    if (overlayCode == "@") return cell;
    const Subjoin overlay = kpx_SubjoinData::SharedGameSubjoinData()->GetSubjoinByKey(overlayCode);
    // Leaves before the overlay's own fall rules are applied, so the cell keeps those of its tile.
    if (overlay.OverHitByRemove == "Y") return cell;  // a hit takes it away in play
    cell.passes = cell.passes && overlay.OverCanFall != "N";
    cell.receiving = overlay.OverCanFall != "Y" && overlay.OverCanReceive == "Y";
    return cell;
}

}  // namespace

std::vector<kpxbot::Cell> cellsNeverRefilled(const kpx_LevelData& level) {
    const int cols = static_cast<int>(level.m_boardSize.width);
    const int rows = static_cast<int>(level.m_boardSize.height);
    std::vector<CellRules> cells;
    for (int i = 0; i < rows * cols; ++i) cells.push_back(rulesOf(level.m_tileCodes[i], level.m_subjoinCodes[i]));
    const auto at = [&](int r, int c) -> const CellRules& { return cells[static_cast<size_t>(r * cols + c)]; };
    std::vector<bool> filled(cells.size(), false);
    const auto isFilled = [&](int r, int c) { return filled[static_cast<size_t>(r * cols + c)]; };

    std::vector<kpxbot::Cell> never;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!at(r, c).playable) continue;
            bool fed = false;
            if (at(r, c).passes || at(r, c).receiving) {
                // Skips passing holes upward. From row 2 with such a hole in row 1, k stops at row
                // 0, which must pass pieces and be filled. In the top row k starts at -1, so new
                // pieces enter directly.
                int k = r - 1;
                while (k >= 0 && at(k, c).passes && !at(k, c).playable) --k;  // holes that let pieces through
                fed = k < 0 || (at(k, c).passes && isFilled(k, c));
            }
            // A slide comes from one row up and one column aside, so the top row gets none.
            for (int from : {c - 1, c + 1})
                fed = fed || (r > 0 && from >= 0 && from < cols && at(r - 1, from).playable && at(r - 1, from).passes &&
                              isFilled(r - 1, from));
            filled[static_cast<size_t>(r * cols + c)] = fed;
            if (!fed) never.push_back({r, c});
        }
    }
    return never;
}

}  // namespace kpxcheck
