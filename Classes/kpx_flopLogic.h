#pragma once
// Gravity and refill: pieces fall straight into empty cells, slide diagonally past cells that
// hold them back, and new random pieces drop in from above the top row as a column. A node owned
// by the board (its child); the board is not owned.
// The board calls CheckMove() once per frame (not while a reshuffle runs). It does nothing while
// any piece, tile or overlay is being removed or a piece is marked; otherwise one settling step
// starts every move possible at that moment and leaves pieces in motion to later frames. The
// state kept between frames is the direction of the next diagonal sweep (and the last fill that
// moved nothing, below).
// Moves: a move-to tagged kpx_RemoveLogic::kMoveTag at (visible height x 4 / "speed") points
// per second; each piece lands by a call-back scheduled on itself (sound "drop1", "xiediao"
// after a diagonal slide). Cells outside the board are never read.
// A fill that started no move left the board as it was (a cell no piece can reach stays open,
// frame after frame); the next fill of a board equal in everything a fill reads moves nothing
// either and draws as many sides at random, so it only draws them. Whether the step waits, fills
// or finds the board full is worked out again only when the state stamp (kpx_Property.h) moved.
//
// Index: creation; settling step; straight fall and spawn; diagonal slides; cut-off regions;
// cell tests.

#include <cstdint>
#include <vector>

#include "engine/core/Node.h"
#include "kpx_Property.h"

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

    // With verifying on (tests), a fill that would only draw its sides runs in full instead, and
    // one that then starts a move or draws a different number of sides is counted; a readiness
    // kept is worked out again, and one that differs counted.
    static void setVerifyRepeatedFills(bool on) {
        s_verifyRepeatedFills = on;
        s_repeatedFillsVerified = 0;
        s_repeatedFillMismatches = 0;
        s_readinessChecks = kpx_SkipCheck{};
    }
    static int getRepeatedFillsVerified() { return s_repeatedFillsVerified; }
    static int getRepeatedFillMismatches() { return s_repeatedFillMismatches; }
    static const kpx_SkipCheck& readinessChecks() { return s_readinessChecks; }

private:
    kpx_flopLogic() = default;

    enum class Readiness { Waiting, Vacant, Full };  // Full: no empty cell
    Readiness readiness() const;
    // readiness(), kept while the state stamp stands.
    Readiness keptReadiness();
    // An overlay that holds its piece but lets a falling piece come to rest in its cell.
    bool isReceiving(int row, int col) const;
    // Cell `row` of the column passes a piece down (a receiving start cell counts as open).
    bool passesDown(int row, int col, int startRow) const;
    void spawnPass(int col);
    bool slide(int row, int col, int fromCol, bool needsClosedAbove, bool refillOwnColumn);
    bool isNearbySource(int row, int col) const;
    void startFall(kpx_Obj* obj, int row, int col, bool diagonal);
    // 50 / 50 between the two sides of a slide, as a draw in 0 ... 999; counted.
    bool drawLeftFirst();
    // Every move a fill can start, in order.
    void fillAll();
    // What a fill reads of every cell, one bit a fact (FillFact).
    void readFillInputs(std::vector<uint16_t>& inputs) const;

    static bool s_verifyRepeatedFills;
    static int s_repeatedFillsVerified;
    static int s_repeatedFillMismatches;
    static kpx_SkipCheck s_readinessChecks;

    kpx_Atlas* m_atlas = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    float m_fallFactor = 0;
    bool m_sweepLeftToRight = true;
    uint64_t m_readinessStamp = 0;  // 0: none kept
    Readiness m_readiness = Readiness::Waiting;
    int m_draws = 0;  // sides drawn, falls started: counts that tell a fill that moved nothing
    int m_falls = 0;
    std::vector<uint16_t> m_fillInputs;      // reused every fill
    std::vector<uint16_t> m_fruitlessFill;   // the board of the last fill that moved nothing
    bool m_fruitlessValid = false;
    int m_fruitlessDraws = 0;
};
