// The current game as the engine sees it: the board and the size and depth in force.
// The window owns these and keeps them in agreement: Board has RowCount rows and
// ColCount columns. The engine sizes every loop by RowCount and ColCount.
#pragma once

class BAN;

extern BAN* Board;     // the current board, owned by whoever sets it
extern int RowCount;   // rows of Board
extern int ColCount;   // columns of Board
extern int Level;      // look-ahead depth; negative searches to the end of the game
