// Legal placements of one side on the current Board.
#pragma once

// Writes the top or left cell of every legal placement of `player` on Board
// into out, in row-major (ascending cell) order, and returns how many it wrote.
// `out` must hold RowCount * ColCount entries; nothing beyond the count is written.
int ListMoves(int* out, int player);

// How many legal placements `player` has on Board: 0 means that side cannot move.
int CountMoves(int player);
