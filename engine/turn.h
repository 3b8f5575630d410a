// The root of the look-ahead: the computer's move and the human's hint scores.
#pragma once

#include <string>
#include <vector>

// "cell :value", the text of one scored candidate line.
std::string ScoredLine(int cell, int value);

// Values every legal computer move on Board at depth Level with the full window,
// appends one scored line per candidate in row-major order, plays one of the
// best-valued moves chosen with one RandomIndex draw, and returns its left cell.
// Returns -1 with no lines, no draw and Board unchanged when there is no move.
int ComputerTurn(std::vector<std::string>& lines);

// Appends one line per legal human move, valued from the human's side (the
// negated look-ahead value). Board is unchanged and nothing is drawn.
void HintScores(std::vector<std::string>& lines);
