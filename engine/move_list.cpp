#include "move_list.h"

#include <vector>

#include "ban.h"
#include "game_state.h"

namespace {

// The listing over cells laid out as rows x cols, whatever board they belong to.
int ListOnCells(const std::vector<int>& cells, int rows, int cols, int* out, tileblock::Side side) {
    int count = 0;
    if (side == tileblock::Side::Computer) {
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k + 1 < cols; ++k) {
                const int i = r * cols + k;
                if (cells[i] == 0 && cells[i + 1] == 0) out[count++] = i;
            }
        }
    } else {
        for (int r = 0; r + 1 < rows; ++r) {
            for (int k = 0; k < cols; ++k) {
                const int i = r * cols + k;
                if (cells[i] == 0 && cells[i + cols] == 0) out[count++] = i;
            }
        }
    }
    return count;
}

}  // namespace

int ListMoves(const BAN& board, int* out, tileblock::Side side) {
    return ListOnCells(board.cells, board.rows, board.cols, out, side);
}

int CountMoves(const BAN& board, tileblock::Side side) {
    std::vector<int> list(static_cast<std::size_t>(board.CellCount()));
    return ListMoves(board, list.data(), side);
}

// The current game's dimensions are RowCount and ColCount, which UseGame keeps
// equal to Board's own.
int ListMoves(int* out, int player) {
    if (Board == nullptr) return 0;
    return ListOnCells(Board->cells, RowCount, ColCount, out, SideOfPlayer(player));
}
