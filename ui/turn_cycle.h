// Helpers of the turn cycle that the tests use as well.
#pragma once

// The cell whose inside (strictly, grid lines excluded) holds the point (x, y)
// of the board picture, or -1 when no cell does.
int HitCell(int x, int y);
