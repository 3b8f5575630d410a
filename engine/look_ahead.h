// Fixed-depth fail-hard alpha-beta look-ahead over the current Board.
//
// Scores are from the computer's side. ComputerMoveValue values the horizontal
// pair (cell, cell + 1), HumanMoveValue the vertical pair (cell, cell + ColCount);
// the move must be legal on Board and alpha < beta. Replies are tried in
// row-major order, bounds are updated before they are tested, a cut-off (>=)
// returns the call's fixed bound, and a horizon value is returned unclamped.
// Board is the same after the call as before it.
#pragma once

#include <cstdint>

// The root window is -kWinValue, kWinValue: a line that ends the game meets a bound of
// the window, so a won game is worth kWinValue to the computer and a lost one -kWinValue.
inline constexpr int kWinValue = 1000;

int ComputerMoveValue(int cell, int alpha, int beta, int depth);
int HumanMoveValue(int cell, int alpha, int beta, int depth);

// Positions valued at the horizon by all look-ahead calls since the program
// started (summed over threads). Lets tools and tests measure the search.
std::uint64_t HorizonEvaluations();
