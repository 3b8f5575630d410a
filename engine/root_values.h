// Values every root candidate of one side on the current Board, on all cores.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

namespace tileblock {

// Called after each candidate is valued, with the number valued so far and
// the number in all. Calls come from worker threads, one at a time.
using ThinkProgress = std::function<void(int done, int total)>;

// Each candidate (a left cell for PLAYER_COMPUTER, a top cell for
// PLAYER_HUMAN) is valued with the full window -1000, 1000 at `depth`,
// independently of the others, so they are shared out among threads; entry i
// of the result belongs to candidates[i] whatever the number of threads.
// Board is only read. When *stop turns true the call returns soon, with
// values that mean nothing.
std::vector<int> ValueCandidates(const std::vector<int>& candidates, int player, int depth,
                                 const ThinkProgress& progress = {}, const std::atomic<bool>* stop = nullptr);

// Threads used by ValueCandidates: the machine's cores unless set; 1 gives
// the one-thread walk. Tests and benchmarks set it to compare the two.
void SetSearchThreads(int threads);
int SearchThreads();

}  // namespace tileblock
