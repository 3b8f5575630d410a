#include "move_list.h"

#include <vector>

#include "ban.h"
#include "game_state.h"

int ListMoves(int* out, int player) {
    if (Board == nullptr) return 0;
    const std::vector<int>& cells = Board->cells;
    int count = 0;
    if (player == PLAYER_COMPUTER) {
        for (int r = 0; r < RowCount; ++r) {
            for (int k = 0; k + 1 < ColCount; ++k) {
                const int i = r * ColCount + k;
                if (cells[i] == 0 && cells[i + 1] == 0) out[count++] = i;
            }
        }
    } else {
        for (int r = 0; r + 1 < RowCount; ++r) {
            for (int k = 0; k < ColCount; ++k) {
                const int i = r * ColCount + k;
                if (cells[i] == 0 && cells[i + ColCount] == 0) out[count++] = i;
            }
        }
    }
    return count;
}

int CountMoves(int player) {
    std::vector<int> list(static_cast<std::size_t>(RowCount) * ColCount);
    return ListMoves(list.data(), player);
}
