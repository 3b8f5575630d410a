// The rules the solver's interface checks and plays by on a Position.
#pragma once

#include <vector>

#include "solver.h"

namespace solver::detail {

// Throws std::invalid_argument unless 1 <= rows, cols <= kMaxSide and covered has rows * cols entries.
void Validate(const Position& p);

int EmptyCount(const Position& p);

// Whether `mover` may place a domino with its top or left cell on `cell`.
bool IsLegalMove(const Position& p, Side mover, int cell);

// In row-major order of their top or left cells.
std::vector<int> LegalMoves(const Position& p, Side mover);

// The position after `mover` places a domino with its top or left cell on `cell`.
Position AfterMove(const Position& p, Side mover, int cell);

// A square board whose empty cells mirror onto each other across the diagonal from
// the top left corner. Turning such a board over that diagonal leaves it as it is
// and swaps the players' roles: the vertical player to move there has the same
// game as the horizontal player to move.
bool IsOwnDiagonalMirror(const Position& p);

}  // namespace solver::detail
