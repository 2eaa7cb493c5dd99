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

// A depth-first walk over the paths from one start, keeping the best one seen. The board is read
// once into flat per-cell facts (a MatchKey as a number, the neighbours in walking order), so the
// walk itself compares integers only.
class Search {
public:
    Search(const BoardKeys& board, const Goals& goals) : m_cols(board.cols()), m_cells(board.rows() * board.cols()) {
        std::vector<const std::string*> matchKeys;
        for (int r = 0; r < board.rows(); ++r) {
            for (int c = 0; c < board.cols(); ++c) {
                CellInfo& info = m_cells[index({r, c})];
                const PieceKeys* piece = board.piece({r, c});
                if (!piece) continue;
                info.starts = canStart(piece);
                if (piece->canMove) info.colour = colourOf(piece->matchKey, matchKeys);
                info.special = piece->skill != SKILL_NONE;
                info.goals = goalsReachedAt(board, {r, c}, goals);
                for (Cell beside : goalsHitBeside(board, {r, c}, goals)) info.beside.push_back(index(beside));
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if ((dr || dc) && board.piece({r + dr, c + dc})) info.next.push_back(index({r + dr, c + dc}));
            }
        }
    }

    void from(Cell start) {
        const CellInfo& info = m_cells[index(start)];
        if (!info.starts) return;
        m_colour = info.colour;
        m_budget = kSearchBudget;
        visit(index(start));
    }

    const Path& best() const { return m_best; }

private:
    struct CellInfo {
        bool starts = false;      // a path may begin here
        int colour = -1;          // its MatchKey, numbered; -1: no path may take it
        bool special = false;
        int goals = 0;
        std::vector<int> beside;  // goal pieces its removal breaks
        std::vector<int> next;    // the cells beside it holding a piece, in walking order
        bool inPath = false;
        int hits = 0;             // path pieces breaking this one, when it is a goal piece beside
    };

    static int colourOf(const std::string& matchKey, std::vector<const std::string*>& known) {
        for (size_t i = 0; i < known.size(); ++i)
            if (*known[i] == matchKey) return static_cast<int>(i);
        known.push_back(&matchKey);
        return static_cast<int>(known.size()) - 1;
    }

    int index(Cell cell) const { return cell.row * m_cols + cell.col; }
    Cell cellAt(int i) const { return {i / m_cols, i % m_cols}; }

    void visit(int i) {
        if (m_budget-- <= 0) return;
        CellInfo& info = m_cells[i];
        info.inPath = true;
        m_path.push_back(i);
        m_worth.goals += info.goals;
        m_worth.length += 1;
        if (info.special) ++m_worth.specials;
        for (int beside : info.beside)
            if (m_cells[beside].hits++ == 0) ++m_worth.goals;

        if (m_path.size() >= kMinPath && (!m_found || m_worth > m_bestWorth)) keepPath();
        for (int next : info.next)
            if (!m_cells[next].inPath && m_cells[next].colour == m_colour) visit(next);

        for (int beside : info.beside)
            if (--m_cells[beside].hits == 0) --m_worth.goals;
        if (info.special) --m_worth.specials;
        m_worth.length -= 1;
        m_worth.goals -= info.goals;
        m_path.pop_back();
        info.inPath = false;
    }

    void keepPath() {
        m_found = true;
        m_bestWorth = m_worth;
        m_best.clear();
        for (int i : m_path) m_best.push_back(cellAt(i));
    }

    int m_cols;
    std::vector<CellInfo> m_cells;
    int m_colour = -1;
    int m_budget = 0;
    std::vector<int> m_path;
    Worth m_worth;
    bool m_found = false;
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
