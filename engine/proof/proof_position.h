// Moves of a position as the proof manager walks them.
#pragma once

#include <vector>

#include "solver.h"

namespace proof {

// The legal moves of `side`: the left cells of the computer's horizontal pairs or
// the top cells of the human's vertical ones, row-major.
std::vector<int> LegalMoves(const solver::Position& position, solver::Side side);

// The position after `side` covers its pair at `cell` (a legal move).
solver::Position AfterMove(const solver::Position& position, solver::Side side, int cell);

// The legal moves of `side` in the fixed order the manager tries them: the moves that
// leave the mover the most moves over the opponent come first (the opponent's fewest
// on ties, then row-major). Depends on the position alone, so every run agrees.
std::vector<int> OrderedMoves(const solver::Position& position, solver::Side side);

}  // namespace proof
