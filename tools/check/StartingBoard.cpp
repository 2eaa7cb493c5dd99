/*
 * Builds the bot's view of the starting board from the loaded level's tile, piece and overlay
 * codes. For each cell the tile facts and hole mark come first, then the piece, whose freedom to
 * move depends on the overlay, and the result is stored by row and column. The holes list uses the
 * same row-by-row index, which isHole computes again.
 */
#include "StartingBoard.h"

#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SubjoinData.h"

namespace kpxcheck {
namespace {

bool flag(const std::string& value) { return value == "Y"; }

kpxbot::PieceKeys pieceOf(const OBJ& record) {
    kpxbot::PieceKeys piece;
    piece.key = record.Key;
    piece.matchKey = record.MatchKey;
    piece.skill = record.Key == "N" ? SKILL_COLOR : SKILL_NONE;
    piece.matches = flag(record.CanMatch);
    piece.movable = flag(record.CanMove);
    // Keeps the table's answer apart, since of() later clears movable under a locking overlay but
    // leaves canMove alone.
    piece.canMove = piece.movable;
    piece.makesSpecial = flag(record.MakesSpecial);
    piece.hitsNeighbours = flag(record.HitsNeighbours);
    piece.hitByNeighbours = record.HitMode == "2";
    return piece;
}

}  // namespace

StartingBoard StartingBoard::of(const kpx_LevelData& level) {
    const int cols = static_cast<int>(level.m_boardSize.width);
    const int rows = static_cast<int>(level.m_boardSize.height);
    StartingBoard board{kpxbot::BoardKeys(rows, cols), std::vector<bool>(static_cast<size_t>(rows * cols)), false};
    for (int i = 0; i < rows * cols; ++i) {
        const Grid tile = kpx_GridData::SharedGridData()->GetGridByKey(level.m_tileCodes[i]);
        kpxbot::CellKeys cell;
        cell.tileKey = tile.Key;
        cell.tileHitByRemoval = flag(tile.HitByRemove);
        cell.tileHitKey = tile.HitKey;
        board.holes[i] = flag(tile.NullGrid);
        const std::string& code = level.m_pieceCodes[i];
        const std::string& overlayCode = level.m_subjoinCodes[i];
        // An overlay locks unless its OverSwappable is "Y"; "@" means no overlay and is not looked
        // up.
        const bool overlayLocks =
            overlayCode != "@" && !flag(kpx_SubjoinData::SharedGameSubjoinData()->GetSubjoinByKey(overlayCode).OverSwappable);
        if (!board.holes[i] && code == "@") {
            board.hasRandomCells = true;
            cell.hasPiece = true;
            cell.piece.key = "@";
            // The index makes the key unique: random cells 3 and 4 get "@3" and "@4" and do not
            // match each other.
            cell.piece.matchKey = "@" + std::to_string(i);  // matches nothing else
            cell.piece.matches = true;
            cell.piece.canMove = true;
            cell.piece.movable = !overlayLocks;
        } else if (!board.holes[i] && code != " " && code != "Z") {
            cell.hasPiece = true;
            cell.piece = pieceOf(kpx_ObjData::SharedGameObjData()->GetOBJByKey(code.substr(0, code.find('#'))));
            cell.piece.movable = cell.piece.movable && !overlayLocks;
        }
        board.keys.set({i / cols, i % cols}, cell);
    }
    return board;
}

// contains is tested first, so a cell off the board gives false and never indexes holes.
bool StartingBoard::isHole(kpxbot::Cell cell) const {
    return keys.contains(cell) && holes[static_cast<size_t>(cell.row * keys.cols() + cell.col)];
}

}  // namespace kpxcheck
