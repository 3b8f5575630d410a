// Legal placements of one side on a board.
#pragma once

#include "side.h"

class BAN;

// Writes the top or left cell of every legal placement of `side` on `board`
// into out, in row-major (ascending cell) order, and returns how many it wrote.
// `out` must hold board.CellCount() entries; nothing beyond the count is written.
int ListMoves(const BAN& board, int* out, tileblock::Side side);

// How many legal placements `side` has on `board`: 0 means that side cannot move.
int CountMoves(const BAN& board, tileblock::Side side);

// ListMoves on the current game: Board, with `player` a board code (anything
// but PLAYER_COMPUTER lists the human's placements). `out` must hold
// RowCount * ColCount entries. No board, no moves.
int ListMoves(int* out, int player);
