// Values every root candidate of one side on the current Board.
#pragma once

#include <vector>

namespace tileblock {

// Each candidate (a left cell for PLAYER_COMPUTER, a top cell for
// PLAYER_HUMAN) is valued with the full window -1000, 1000 at `depth`,
// independently of the others; entry i of the result belongs to candidates[i].
std::vector<int> ValueCandidates(const std::vector<int>& candidates, int player, int depth);

}  // namespace tileblock
