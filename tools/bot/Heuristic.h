#pragma once
// How much the bot likes a swap: a small hand-made score, larger is better.
//
//   combination   1000 + the worth of each of the two pieces (colour clearer 400, bomb 300,
//                 diagonal and cross blasts 250, row and column blasts 200, plain 0)
//   special made  per swapped piece that can make one: 500 for a line of five or more (colour
//                 clearer), 300 for two crossing lines (diagonal blast), 200 for a line of four
//   line          10 per piece removed by the lines, 100 more per special among them (it goes off)
//   goals         60 per goal piece or goal tile the lines reach while that goal is still open: a
//                 goal piece in a line, a goal piece beside a line that neighbour hits break, a
//                 goal tile under a line that the removal damages (no overlay absorbing the hit)
//
// Ties are for the caller to break.

#include <map>
#include <string>
#include <vector>

#include "BoardKeys.h"
#include "Swaps.h"

class kpx_GameLayer;

namespace kpxbot {

// The goals still open, by piece or tile key, with the count still missing.
struct Goals {
    std::map<std::string, int> pieces;
    std::map<std::string, int> tiles;

    // From the HUD's goal icons (count required minus pieces or tiles already sent to the
    // icon); none for a score goal or without a HUD.
    static Goals read(const kpx_GameLayer* hud);
    bool wantsPiece(const std::string& key) const;
    bool wantsTile(const std::string& key) const;
};

// Removing the piece of `cell` damages its tile (no overlay takes the hit, the tile answers to it).
bool removalDamagesTile(const CellKeys& keys);

// Worked out on `board` as it would be after the swap, without making it.
int scoreSwap(const BoardKeys& board, const SwapOutcome& swap, const Goals& goals);

// Open goals that removing the piece of `cell` reaches itself: the piece, and the goal tile that
// the removal damages (no overlay absorbing the hit). 0, 1 or 2.
int goalsReachedAt(const BoardKeys& board, Cell cell, const Goals& goals);
// The goal pieces beside `cell` (above, below, left, right) that removing its piece breaks by
// a neighbour hit.
std::vector<Cell> goalsHitBeside(const BoardKeys& board, Cell cell, const Goals& goals);
// Visits them in that order, without listing them (the planner asks for every piece its lines
// remove); `board` is anything that answers piece(Cell) as BoardKeys does.
template <class Board, class Visit>
void forEachGoalHitBeside(const Board& board, Cell cell, const Goals& goals, Visit visit) {
    const PieceKeys* removed = board.piece(cell);
    if (!removed || !removed->hitsNeighbours) return;
    for (Cell next : {Cell{cell.row - 1, cell.col}, Cell{cell.row + 1, cell.col}, Cell{cell.row, cell.col - 1},
                      Cell{cell.row, cell.col + 1}}) {
        const PieceKeys* beside = board.piece(next);
        if (beside && beside->hitByNeighbours && goals.wantsPiece(beside->key)) visit(next);
    }
}

}  // namespace kpxbot
