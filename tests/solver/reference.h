// A plain negamax over every legal move, used as the yardstick for the solver.
// No cut-offs beyond stopping at the first winning move, no move ordering: just
// the rules. Solved positions are remembered by their exact cells only to keep
// the tests quick.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver.h"

namespace solver_test {

class Reference {
public:
    bool ToMoveWins(const solver::Position& p, solver::Side toMove);
    std::vector<bool> MovesThatWin(const solver::Position& p, solver::Side mover);

    // If set, told of every position the reference solves by search (not of those it
    // remembers): the position, the side to move, and whether that side wins.
    std::function<void(const solver::Position&, solver::Side, bool)> onSolved;

private:
    bool Wins(solver::Position& p, bool horizontal);
    std::unordered_map<std::string, bool> known_;
};

// A board's size.
struct Shape {
    int rows;
    int cols;
};

// The legal moves of one side: the top or left cell, in row-major order.
std::vector<int> LegalMoves(const solver::Position& p, solver::Side side);
void Play(solver::Position& p, solver::Side side, int cell);
int EmptyCells(const solver::Position& p);

// The board as text for a failure message: its size, then its rows ('.' empty,
// '#' covered), leaving out covered rows on boards of more than ten rows.
std::string Describe(const solver::Position& p);

// How many times the random-position tests repeat their base counts: fewer under
// the sanitizers, which slow the search down many times over.
#ifdef TILEBLOCK_SANITIZED
inline constexpr int kScale = 1;
#else
inline constexpr int kScale = 4;
#endif

// A position met in play: random moves from the empty board, alternating sides
// (the other side goes on when one is stuck), until at most `maxEmpty` cells are
// empty; single cells are filled at random if both sides are stuck before that.
solver::Position RandomGamePosition(int rows, int cols, int maxEmpty, std::mt19937& rng);
// A board covered except for a few random rectangles, at most `maxEmpty` empty cells.
solver::Position RandomPatchPosition(int rows, int cols, int maxEmpty, std::mt19937& rng);

}  // namespace solver_test
