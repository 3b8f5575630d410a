// The current game as the engine sees it: the board and the size and depth in force.
// The window owns these; UseGame sets them, always together, so Board has
// RowCount rows and ColCount columns. The engine's functions on the current game
// size every loop by RowCount and ColCount.
#pragma once

class BAN;

extern BAN* Board;    // the current board, owned by whoever set it
extern int RowCount;  // rows of Board
extern int ColCount;  // columns of Board
extern int Level;     // look-ahead depth; negative searches to the end of the game

// Makes `board` the current game at look-ahead depth `level`: RowCount and
// ColCount are taken from the board, so they cannot disagree with it. The
// board stays the caller's, who must call UseGame again (with another board or
// nullptr) before it goes. nullptr leaves no current board, and no rows or
// columns.
void UseGame(BAN* board, int level);
