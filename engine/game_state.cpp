/*
 * Holds the current game's globals; UseGame copies the board's size into them once.
 */
#include "game_state.h"

#include "ban.h"

BAN* Board = nullptr;
int RowCount = 0;
int ColCount = 0;
int Level = 0;

void UseGame(BAN* board, int level) {
    Board = board;
    RowCount = board != nullptr ? board->rows : 0;
    ColCount = board != nullptr ? board->cols : 0;
    Level = level;
}
