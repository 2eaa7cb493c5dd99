#include "Paths.h"

#include <tuple>

namespace kpxbot {
namespace {

bool adjacent(Cell a, Cell b) {
    const int dr = a.row - b.row;
    const int dc = a.col - b.col;
    return (dr != 0 || dc != 0) && dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

bool canStart(const PieceKeys* piece) { return piece && piece->matches && piece->canMove; }

bool canJoin(const PieceKeys* piece, const PieceKeys& first) {
    return piece && piece->canMove && piece->matchKey == first.matchKey;
}

// What a path is worth, compared goals first, then length, then specials set off.
struct Worth {
    int goals = 0;
    int length = 0;
    int specials = 0;
    bool operator>(const Worth& other) const {
        return std::tie(goals, length, specials) > std::tie(other.goals, other.length, other.specials);
    }
};

// A depth-first walk over the paths from one start, keeping the best one seen.
class Search {
public:
    Search(const BoardKeys& board, const Goals& goals) : m_board(board), m_cells(board.rows() * board.cols()) {
        for (int r = 0; r < board.rows(); ++r) {
            for (int c = 0; c < board.cols(); ++c) {
                CellInfo& info = m_cells[index({r, c})];
                if (!board.piece({r, c})) continue;
                info.goals = goalsReachedAt(board, {r, c}, goals);
                for (Cell beside : goalsHitBeside(board, {r, c}, goals)) info.beside.push_back(index(beside));
            }
        }
    }

    void from(Cell start) {
        const PieceKeys* first = m_board.piece(start);
        if (!canStart(first)) return;
        m_first = first;
        m_budget = kSearchBudget;
        visit(start);
    }

    const Path& best() const { return m_best; }

private:
    struct CellInfo {
        int goals = 0;
        std::vector<int> beside;  // goal pieces its removal breaks
        bool inPath = false;
        int hits = 0;             // path pieces breaking this one, when it is a goal piece beside
    };

    int index(Cell cell) const { return cell.row * m_board.cols() + cell.col; }

    void visit(Cell cell) {
        if (m_budget-- <= 0) return;
        CellInfo& info = m_cells[index(cell)];
        info.inPath = true;
        m_path.push_back(cell);
        m_worth.goals += info.goals;
        m_worth.length += 1;
        if (m_board.piece(cell)->skill != SKILL_NONE) ++m_worth.specials;
        for (int beside : info.beside)
            if (m_cells[beside].hits++ == 0) ++m_worth.goals;

        if (m_path.size() >= kMinPath && (m_best.empty() || m_worth > m_bestWorth)) {
            m_best = m_path;
            m_bestWorth = m_worth;
        }
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const Cell next{cell.row + dr, cell.col + dc};
                if ((dr || dc) && m_board.contains(next) && !m_cells[index(next)].inPath &&
                    canJoin(m_board.piece(next), *m_first))
                    visit(next);
            }
        }

        for (int beside : info.beside)
            if (--m_cells[beside].hits == 0) --m_worth.goals;
        if (m_board.piece(cell)->skill != SKILL_NONE) --m_worth.specials;
        m_worth.length -= 1;
        m_worth.goals -= info.goals;
        m_path.pop_back();
        info.inPath = false;
    }

    const BoardKeys& m_board;
    std::vector<CellInfo> m_cells;
    const PieceKeys* m_first = nullptr;
    int m_budget = 0;
    Path m_path;
    Worth m_worth;
    Path m_best;
    Worth m_bestWorth;
};

}  // namespace

bool isDrawable(const BoardKeys& board, const Path& path) {
    if (path.empty() || !canStart(board.piece(path.front()))) return false;
    const PieceKeys& first = *board.piece(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        if (!adjacent(path[i - 1], path[i]) || !canJoin(board.piece(path[i]), first)) return false;
        for (size_t j = 0; j < i; ++j)
            if (path[j] == path[i]) return false;
    }
    return true;
}

Path bestPath(const BoardKeys& board, const Goals& goals) {
    Search search(board, goals);
    for (int r = 0; r < board.rows(); ++r)
        for (int c = 0; c < board.cols(); ++c) search.from({r, c});
    return search.best();
}

}  // namespace kpxbot
