#include "ban.h"

#include <climits>
#include <stdexcept>
#include <utility>

namespace {

bool IsPlayer(int player) { return player == PLAYER_COMPUTER || player == PLAYER_HUMAN; }

// Sum of floor(run / 2) over the maximal runs of empty cells met along a line
// of `length` cells starting at `start`, `stride` apart: what a greedy packing
// from the line's start places there.
int GreedyPairsAlong(const std::vector<int>& cells, int start, int length, int stride) {
    int pairs = 0;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        if (cells[start + i * stride] == 0) {
            ++run;
        } else {
            pairs += run / 2;
            run = 0;
        }
    }
    return pairs + run / 2;
}

}  // namespace

BAN::BAN(int rowCount, int colCount) {
    if (rowCount < 0 || colCount < 0) {
        throw std::invalid_argument("board dimensions must not be negative");
    }
    const long long count = static_cast<long long>(rowCount) * colCount;
    if (count > INT_MAX) {
        throw std::invalid_argument("board has too many cells");
    }
    const auto size = static_cast<std::size_t>(count);
    cells.assign(size, 0);
    humanMoves.resize(size);
    computerMoves.resize(size);
    rows = rowCount;
    cols = colCount;
}

bool BAN::Place(int a, int b, int player) {
    if (!IsPlayer(player)) return false;
    if (a > b) std::swap(a, b);
    if (a < 0 || b >= CellCount()) return false;
    if (cells[a] != 0 || cells[b] != 0) return false;
    if (player == PLAYER_COMPUTER) {
        // b must be a's right neighbour within the same row.
        if (b != a + 1 || b % cols == 0) return false;
    } else if (b != a + cols) {
        return false;
    }
    cells[b] = player;
    cells[a] = player;
    if (player == PLAYER_COMPUTER) {
        computerMoves[computerCount++] = {a, b};
    } else {
        humanMoves[humanCount++] = {a, b};
    }
    return true;
}

bool BAN::Remove(int a, int b, int player) {
    if (!IsPlayer(player)) return false;
    if (a > b) std::swap(a, b);
    if (a < 0 || b >= CellCount()) return false;
    if (cells[a] != player || cells[b] != player) return false;

    std::vector<MovePair>& log = player == PLAYER_COMPUTER ? computerMoves : humanMoves;
    int& count = player == PLAYER_COMPUTER ? computerCount : humanCount;
    int found = 0;
    while (found < count && !(log[found].first == a && log[found].second == b)) ++found;
    if (found == count) return false;

    cells[b] = 0;
    cells[a] = 0;
    for (int i = found; i + 1 < count; ++i) log[i] = log[i + 1];
    --count;
    return true;
}

int BAN::Evaluate() const {
    int horizontal = 0;
    for (int r = 0; r < rows; ++r) horizontal += GreedyPairsAlong(cells, r * cols, cols, 1);
    int vertical = 0;
    for (int c = 0; c < cols; ++c) vertical += GreedyPairsAlong(cells, c, rows, cols);
    return horizontal - vertical;
}
