#pragma once
// The bot: looks at a board at rest and plays a move as its play mode takes one. In swap mode it
// lists the legal swaps, scores each (Heuristic.h), picks the best (ties broken by its own
// generator, seeded per run, so the game's random numbers are left alone) and plays it as a drag
// from the piece's centre to its neighbour's. In line mode it draws its path (Paths.h) as a
// finger would: down on the first piece, through the centre of each piece in turn, up on the
// last.
//
// The bot only reads the board, its engine and the HUD; every change it makes goes through the
// touches its finger injects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BoardKeys.h"
#include "Finger.h"
#include "Heuristic.h"
#include "Paths.h"
#include "Swaps.h"
#include "engine/core/Geometry.h"

class kpx_Atlas;

namespace kpxbot {

// How a bot picks among the legal swaps: any at random, the best by the score of Heuristic.h
// (greedy), or the best by that score and one cascade after it (Lookahead.h).
enum class Strategy { Random, Greedy, Lookahead };
const char* strategyName(Strategy strategy);  // "random", "greedy", "lookahead"
bool strategyNamed(const std::string& name, Strategy& strategy);

class Bot {
public:
    explicit Bot(uint64_t seed, Strategy strategy = Strategy::Greedy) : m_state(seed), m_strategy(strategy) {}

    // The board's engine takes touches, no reshuffle runs, and nothing moves, is marked or is
    // being removed (pieces, tiles, overlays).
    static bool boardAtRest(const kpx_Atlas& board) { return engineTakesTouches(board) && cellsAtRest(board); }
    // The first half of that: the board's engine takes touches and no reshuffle runs.
    static bool engineTakesTouches(const kpx_Atlas& board);
    // The second half, a walk over every cell.
    static bool cellsAtRest(const kpx_Atlas& board);
    // The centre of a cell's piece in screen (design) points, through the node's world
    // transform; the cell must hold a piece.
    static engine::Vec2 screenPoint(const kpx_Atlas& board, Cell cell);

    // The legal swap its strategy picks; none when no swap is legal.
    std::optional<SwapOutcome> choose(const BoardKeys& board, const Goals& goals);
    // Plays `swap` on `board` with `finger` (runs the frames the drag takes).
    static void perform(const kpx_Atlas& board, const SwapOutcome& swap, Finger& finger);
    // Draws `path` on `board` with `finger` (runs the frames the stroke takes).
    static void perform(const kpx_Atlas& board, const Path& path, Finger& finger);
    // A move as the board's play mode takes one: a swap, or a path in line mode.
    struct Move {
        std::optional<SwapOutcome> swap;
        Path path;
        bool empty() const { return !swap && path.empty(); }
    };
    // The move the bot would play on a board at rest; empty when there is none.
    Move plan(const kpx_Atlas& board, const Goals& goals);
    static void perform(const kpx_Atlas& board, const Move& move, Finger& finger);
    // Chooses and plays a move on a board at rest; false (and nothing played) when there is none.
    bool playMove(const kpx_Atlas& board, const Goals& goals, Finger& finger);
    // The board as the last plan read it.
    const BoardKeys& lastBoard() const { return m_board; }

private:
    uint64_t next();

    uint64_t m_state;
    Strategy m_strategy;
    // Kept from one plan to the next, so that planning a move allocates nothing once warm.
    BoardKeys m_board;
    std::vector<SwapOutcome> m_swaps;
    std::vector<int> m_scores;
};

}  // namespace kpxbot
