#include "game_state.h"

BAN* Board = nullptr;
int RowCount = 0;
int ColCount = 0;
int Level = 0;
