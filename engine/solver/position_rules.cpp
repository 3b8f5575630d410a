#include "position_rules.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace solver::detail {
namespace {

// The other cell of `mover`'s move whose top or left cell is `cell`.
int SecondCell(const Position& p, Side mover, int cell) { return mover == Side::Computer ? cell + 1 : cell + p.cols; }

}  // namespace

void Validate(const Position& p) {
    if (p.rows < 1 || p.rows > kMaxSide || p.cols < 1 || p.cols > kMaxSide) {
        throw std::invalid_argument("solver: rows and columns must lie between 1 and " + std::to_string(kMaxSide));
    }
    if (p.covered.size() != static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols)) {
        throw std::invalid_argument("solver: covered must hold rows * columns cells");
    }
}

int EmptyCount(const Position& p) {
    return static_cast<int>(std::count(p.covered.begin(), p.covered.end(), std::uint8_t{0}));
}

bool IsLegalMove(const Position& p, Side mover, int cell) {
    if (cell < 0 || cell >= p.rows * p.cols) return false;
    const bool fits = mover == Side::Computer ? cell % p.cols + 1 < p.cols : cell / p.cols + 1 < p.rows;
    return fits && p.covered[cell] == 0 && p.covered[SecondCell(p, mover, cell)] == 0;
}

std::vector<int> LegalMoves(const Position& p, Side mover) {
    std::vector<int> moves;
    for (int cell = 0; cell < p.rows * p.cols; ++cell) {
        if (IsLegalMove(p, mover, cell)) moves.push_back(cell);
    }
    return moves;
}

Position AfterMove(const Position& p, Side mover, int cell) {
    Position q = p;
    q.covered[cell] = q.covered[SecondCell(p, mover, cell)] = 1;
    return q;
}

bool IsOwnDiagonalMirror(const Position& p) {
    if (p.rows != p.cols) return false;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = r + 1; c < p.cols; ++c) {
            if ((p.covered[r * p.cols + c] == 0) != (p.covered[c * p.cols + r] == 0)) return false;
        }
    }
    return true;
}

}  // namespace solver::detail
