#pragma once
// Gravity and refill: pieces fall straight into empty cells, slide diagonally past cells that
// hold them back, and new random pieces drop in from above the top row as a column. A node owned
// by the board (its child); the board is not owned.
// The board calls CheckMove() once per frame (not while a reshuffle runs). It does nothing while
// any piece, tile or overlay is being removed or a piece is marked; otherwise one settling step
// starts every move possible at that moment and leaves pieces in motion to later frames. The
// only state kept between frames is the direction of the next diagonal sweep.
// Moves: a move-to tagged kpx_RemoveLogic::kMoveTag at (visible height x 4 / "speed") points
// per second; each piece lands by a call-back scheduled on itself (sound "drop1", "xiediao"
// after a diagonal slide). Cells outside the board are never read.
//
// Index: creation; settling step; straight fall and spawn; diagonal slides; cut-off regions;
// cell tests.

#include "engine/core/Node.h"

class kpx_Atlas;
class kpx_Obj;

class kpx_flopLogic : public engine::Node {
public:
    // The slowest "speed" played (shipped: 4); at 40 a piece falls a whole 1280-point screen in
    // ten seconds. Other values read as 1.
    static constexpr int kMaxSpeed = 40;

    static kpx_flopLogic* create(kpx_Atlas* atlas);
    // Stores the board, its size and the fall factor 4 / "speed" (config table).
    virtual bool Init(kpx_Atlas* atlas);

    void CheckMove();
    void fillVacancies();
    void fillVacanciesExisting();
    // Straight fall in one column: each piece into the nearest empty cell below it.
    void fillVacanciesExistingByCol(int col);
    // A new random piece for (toRow, toCol), starting `count` cells above (fromRow, fromCol).
    void createAndDropObjByPoint(int count, int fromRow, int fromCol, int toRow, int toCol);
    void fillVacanciesByCol(int col);
    // Slides into (row, col) from the upper left or right; the "2" forms do not need the cell
    // above to be closed. True when a piece slid.
    bool moveDownL(int row, int col);
    bool moveDownR(int row, int col);
    bool moveDownL2(int row, int col);
    bool moveDownR2(int row, int col);
    void checkNearby();
    void fillVacanciesByNearby(int row, int col);

    bool isNullGrid(int row, int col) const;
    bool isCanMoveDown(int row, int col) const;
    bool isMove(const kpx_Obj* obj) const;

    float getFallFactor() const { return m_fallFactor; }
    bool getSweepLeftToRight() const { return m_sweepLeftToRight; }

private:
    kpx_flopLogic() = default;

    enum class Readiness { Waiting, Vacant, Full };  // Full: no empty cell
    Readiness readiness() const;
    // An overlay that holds its piece but lets a falling piece come to rest in its cell.
    bool isReceiving(int row, int col) const;
    // Cell `row` of the column passes a piece down (a receiving start cell counts as open).
    bool passesDown(int row, int col, int startRow) const;
    void spawnPass(int col);
    bool slide(int row, int col, int fromCol, bool needsClosedAbove, bool refillOwnColumn);
    bool isNearbySource(int row, int col) const;
    void startFall(kpx_Obj* obj, int row, int col, bool diagonal);

    kpx_Atlas* m_atlas = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    float m_fallFactor = 0;
    bool m_sweepLeftToRight = true;
};
