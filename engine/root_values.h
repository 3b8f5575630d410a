// Values every root candidate of one side on a board, on all cores.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "side.h"

class BAN;

namespace tileblock {

// Called after each candidate is valued, with the number valued so far and
// the number in all. Calls come from worker threads, one at a time.
using ThinkProgress = std::function<void(int done, int total)>;

// Each candidate of `side` on `board` (a left cell for the computer, a top
// cell for the human) is valued with the full window -1000, 1000 at `depth`,
// independently of the others, so they are shared out among threads; entry i
// of the result belongs to candidates[i] whatever the number of threads.
// The board is only read. When *stop turns true the call returns soon, with
// values that mean nothing.
std::vector<int> ValueCandidates(const BAN& board, const std::vector<int>& candidates, Side side, int depth,
                                 const ThinkProgress& progress = {}, const std::atomic<bool>* stop = nullptr);

// Threads used by ValueCandidates: the machine's cores unless set; 1 gives
// the one-thread walk. Tests and benchmarks set it to compare the two.
void SetSearchThreads(int threads);
int SearchThreads();

}  // namespace tileblock
