// The root of the look-ahead: the computer's move and the human's hint scores.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "root_values.h"

class BAN;

// "cell :value", the text of one scored candidate line.
std::string ScoredLine(int cell, int value);

// Values every legal computer move on Board at depth Level with the full window,
// appends one scored line per candidate in row-major order, plays one of the
// best-valued moves chosen with one RandomIndex draw, and returns its left cell.
// Returns -1 with no lines, no draw and Board unchanged when there is no move.
int ComputerTurn(std::vector<std::string>& lines);

// Appends one line per legal human move on Board at depth Level, valued from
// the human's side (the negated look-ahead value). Board is unchanged and
// nothing is drawn.
void HintScores(std::vector<std::string>& lines);

// The same two operations on a board given outright, split at the search for
// a window that thinks on other threads: the valuation only reads the board
// (so it may run while the window paints, as long as nothing writes the board
// meanwhile); the second step changes the game and belongs on the thread that
// owns it.
struct RootValuation {
    std::vector<int> candidates;  // row-major
    std::vector<int> values;      // computer's side, entry i for candidates[i]
};

RootValuation ValueComputerMoves(const BAN& board, int depth, const tileblock::ThinkProgress& progress = {},
                                 const std::atomic<bool>* stop = nullptr);
RootValuation ValueHumanMoves(const BAN& board, int depth, const tileblock::ThinkProgress& progress = {},
                              const std::atomic<bool>* stop = nullptr);

// Lines, draw and placement on `board` of ComputerTurn for candidates already
// valued on it.
int PlayComputerMove(BAN& board, const RootValuation& valuation, std::vector<std::string>& lines);

// Lines of HintScores for candidates already valued.
void AppendHintLines(const RootValuation& valuation, std::vector<std::string>& lines);
