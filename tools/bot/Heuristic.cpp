#include "Heuristic.h"

#include <algorithm>
#include <array>

#include "kpx_GameLayer.h"
#include "kpx_Grid.h"
#include "kpx_LevelData.h"

namespace kpxbot {
namespace {

constexpr int kCombination = 1000;
constexpr int kColourClearerMade = 500;
constexpr int kDiagonalMade = 300;
constexpr int kLineBlastMade = 200;
constexpr int kPerPiece = 10;
constexpr int kPerSpecialSetOff = 100;
constexpr int kPerGoal = 60;

int worth(SkillType skill) {
    switch (skill) {
        case SKILL_COLOR: return 400;
        case SKILL_BOMB: return 300;
        case SKILL_X:
        case SKILL_HV: return 250;
        case SKILL_H:
        case SKILL_V: return 200;
        case SKILL_NONE: break;
    }
    return 0;
}

// The special a swapped piece's two runs make, as the engine's line rules decide it.
int specialMade(const PieceKeys& piece, const CellRun& across, const CellRun& down) {
    if (!piece.makesSpecial) return 0;
    const size_t longest = std::max(across.size(), down.size());
    if (longest >= 5) return kColourClearerMade;
    if (across.size() >= 3 && down.size() >= 3) return kDiagonalMade;
    return longest == 4 ? kLineBlastMade : 0;
}

// The pieces of a board as they would be with the pieces of two cells exchanged, read without
// exchanging them (tiles and overlays stay where they are).
class AfterSwap {
public:
    AfterSwap(const BoardKeys& board, Cell a, Cell b) : m_board(board), m_a(a), m_b(b) {}
    const PieceKeys* piece(Cell cell) const { return m_board.piece(cell == m_a ? m_b : cell == m_b ? m_a : cell); }

private:
    const BoardKeys& m_board;
    Cell m_a;
    Cell m_b;
};

enum Mark : unsigned char { kNone, kRemoved, kScored, kHitBeside };

// A mark per cell, on the stack for any board a level may have (kMaxCells) and on the heap beyond:
// the planner scores every legal swap before each move.
class CellMarks {
public:
    explicit CellMarks(int cells) : m_marks(m_onStack.data()) {
        if (cells <= static_cast<int>(m_onStack.size())) return;
        m_onHeap.assign(static_cast<size_t>(cells), kNone);
        m_marks = m_onHeap.data();
    }
    CellMarks(const CellMarks&) = delete;
    CellMarks& operator=(const CellMarks&) = delete;
    Mark& operator[](int index) { return m_marks[index]; }

private:
    std::array<Mark, kpx_LevelData::kMaxCells> m_onStack{};
    std::vector<Mark> m_onHeap;
    Mark* m_marks;
};

template <class Goal>
void addOpen(std::map<std::string, int>& open, const std::vector<Goal*>& icons) {
    for (const Goal* icon : icons) {
        const int missing = icon->gettargetNum() - icon->gettargetNowNum2();
        if (missing > 0) open[icon->getRecord().Key] += missing;
    }
}

}  // namespace

Goals Goals::read(const kpx_GameLayer* hud) {
    Goals goals;
    if (!hud) return goals;
    addOpen(goals.pieces, hud->getObjGoalIcons());
    addOpen(goals.tiles, hud->getGridGoalIcons());
    return goals;
}

// Removing `piece` from the cell `keys` describes (its own piece, or one swapped in) damages its tile.
bool removalDamagesTile(const CellKeys& keys, const PieceKeys& piece) {
    return keys.tileHitByRemoval && !keys.overlayAbsorbsHit && (keys.tileHitKey == "ALL" || keys.tileHitKey == piece.key);
}

bool removalDamagesTile(const CellKeys& keys) { return removalDamagesTile(keys, keys.piece); }

bool Goals::wantsPiece(const std::string& key) const { return pieces.count(key) > 0; }
bool Goals::wantsTile(const std::string& key) const { return tiles.count(key) > 0; }

// Open goals that removing `piece` from the cell `keys` describes reaches itself.
int goalsReached(const PieceKeys& piece, const CellKeys& keys, const Goals& goals) {
    return (goals.wantsPiece(piece.key) ? 1 : 0) + (goals.wantsTile(keys.tileKey) && removalDamagesTile(keys, piece) ? 1 : 0);
}

int goalsReachedAt(const BoardKeys& board, Cell cell, const Goals& goals) {
    const CellKeys& keys = board.at(cell);
    return goalsReached(keys.piece, keys, goals);
}

std::vector<Cell> goalsHitBeside(const BoardKeys& board, Cell cell, const Goals& goals) {
    std::vector<Cell> hit;
    forEachGoalHitBeside(board, cell, goals, [&hit](Cell next) { hit.push_back(next); });
    return hit;
}

int scoreSwap(const BoardKeys& board, const SwapOutcome& swap, const Goals& goals) {
    const AfterSwap after(board, swap.from, swap.to);
    const PieceKeys& dragged = *after.piece(swap.to);
    const PieceKeys& other = *after.piece(swap.from);
    if (swap.combination) return kCombination + worth(dragged.skill) + worth(other.skill);

    int score = specialMade(dragged, swap.runs[0], swap.runs[1]) + specialMade(other, swap.runs[2], swap.runs[3]);
    // Each cell counts once: marked by index as removed by a line (then as scored, in the order
    // the lines list them), or as a goal piece hit beside one.
    CellMarks marks(board.rows() * board.cols());
    const auto markOf = [&marks, cols = board.cols()](Cell cell) -> Mark& { return marks[cell.row * cols + cell.col]; };
    for (const CellRun& run : swap.runs)
        if (run.size() >= 3)
            for (Cell cell : run) markOf(cell) = kRemoved;
    int hitBeside = 0;
    for (const CellRun& run : swap.runs) {
        if (run.size() < 3) continue;
        for (Cell cell : run) {
            if (markOf(cell) != kRemoved) continue;
            markOf(cell) = kScored;
            const PieceKeys& removed = *after.piece(cell);
            score += kPerPiece + kPerGoal * goalsReached(removed, board.at(cell), goals);
            if (removed.skill != SKILL_NONE) score += kPerSpecialSetOff;
            forEachGoalHitBeside(after, cell, goals, [&](Cell next) {
                if (markOf(next) != kNone) return;
                markOf(next) = kHitBeside;
                ++hitBeside;
            });
        }
    }
    return score + kPerGoal * hitBeside;
}

}  // namespace kpxbot
