// Perfect play for searches that run to the end of the game.
//
// When no line from a root move can reach the horizon (a negative level, or a
// level deeper than the moves left) the look-ahead only ever meets won and lost
// ends, and every root value is 1000 or -1000. The game solver finds the same
// values far faster, so those root calls are answered by it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "root_values.h"
#include "side.h"

class BAN;

namespace tileblock {

// Whether root calls at this depth on `board` search to the end of the game,
// and are therefore answered here.
bool RootSearchesToEnd(const BAN& board, int depth);

// Does `side`, to move on `board`, win with perfect play on both sides?
// When *stop turns true the call returns soon with an answer that means nothing.
bool ToMoveWins(const BAN& board, Side side, const std::atomic<bool>* stop = nullptr);

// What the look-ahead gives for each root candidate of `side` (left cells for
// the computer, top cells for the human) on `board` when it searches to the
// end with the window -1000, 1000: 1000 where the computer wins after the
// move, else -1000. The board is only read.
std::vector<int> SolveCandidates(const BAN& board, const std::vector<int>& candidates, Side side,
                                 const ThinkProgress& progress = {}, const std::atomic<bool>* stop = nullptr);

// The root look-ahead value of one candidate searched to the end, for any
// window: the fail-hard walk then returns beta for a computer win, alpha for
// a loss.
int SolvedMoveValue(const BAN& board, int cell, Side side, int alpha, int beta);

// Positions the solver has searched since the program started.
std::uint64_t EndgameNodes();

// Bounds the solver's table by `bytes` (rounded down to a power of two) from
// its next call on, forgetting what it has learnt. Until then it keeps 256 MiB,
// enough for the endgames of a game in the window.
void SetEndgameTableBytes(std::size_t bytes);
// The bound in force, in bytes.
std::size_t EndgameTableBytes();

}  // namespace tileblock
