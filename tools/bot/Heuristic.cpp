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

bool removalDamagesTile(const CellKeys& keys) {
    return keys.tileHitByRemoval && !keys.overlayAbsorbsHit &&
           (keys.tileHitKey == "ALL" || keys.tileHitKey == keys.piece.key);
}

bool Goals::wantsPiece(const std::string& key) const { return pieces.count(key) > 0; }
bool Goals::wantsTile(const std::string& key) const { return tiles.count(key) > 0; }

int goalsReachedAt(const BoardKeys& board, Cell cell, const Goals& goals) {
    const CellKeys& keys = board.at(cell);
    return (goals.wantsPiece(keys.piece.key) ? 1 : 0) + (goals.wantsTile(keys.tileKey) && removalDamagesTile(keys) ? 1 : 0);
}

std::vector<Cell> goalsHitBeside(const BoardKeys& board, Cell cell, const Goals& goals) {
    std::vector<Cell> hit;
    forEachGoalHitBeside(board, cell, goals, [&hit](Cell next) { hit.push_back(next); });
    return hit;
}

int scoreSwap(BoardKeys& board, const SwapOutcome& swap, const Goals& goals) {
    TrialSwap trial(board, swap.from, swap.to);
    const BoardKeys& after = board;
    const PieceKeys& dragged = *after.piece(swap.to);
    const PieceKeys& other = *after.piece(swap.from);
    if (swap.combination) return kCombination + worth(dragged.skill) + worth(other.skill);

    int score = specialMade(dragged, swap.runs[0], swap.runs[1]) + specialMade(other, swap.runs[2], swap.runs[3]);
    // Each cell counts once: marked by index as removed by a line (then as scored, in the order
    // the lines list them), or as a goal piece hit beside one.
    CellMarks marks(after.rows() * after.cols());
    const auto markOf = [&marks, cols = after.cols()](Cell cell) -> Mark& { return marks[cell.row * cols + cell.col]; };
    for (const CellRun& run : swap.runs)
        if (run.size() >= 3)
            for (Cell cell : run) markOf(cell) = kRemoved;
    int hitBeside = 0;
    for (const CellRun& run : swap.runs) {
        if (run.size() < 3) continue;
        for (Cell cell : run) {
            if (markOf(cell) != kRemoved) continue;
            markOf(cell) = kScored;
            score += kPerPiece + kPerGoal * goalsReachedAt(after, cell, goals);
            if (after.at(cell).piece.skill != SKILL_NONE) score += kPerSpecialSetOff;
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
