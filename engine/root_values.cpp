#include "root_values.h"

#include "ban.h"
#include "evaluation_count.h"
#include "game_state.h"
#include "search.h"

namespace tileblock {

std::vector<int> ValueCandidates(const std::vector<int>& candidates, int player, int depth) {
    Search search(Board->cells.data(), RowCount, ColCount);
    std::vector<int> values;
    values.reserve(candidates.size());
    for (const int cell : candidates) {
        values.push_back(player == PLAYER_COMPUTER ? search.ComputerMoveValue(cell, -1000, 1000, depth)
                                                   : search.HumanMoveValue(cell, -1000, 1000, depth));
    }
    CountEvaluations(search.Evaluated());
    return values;
}

}  // namespace tileblock
