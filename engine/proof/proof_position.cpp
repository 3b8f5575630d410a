/*
 * Generates, applies and ranks moves that cover two neighbouring cells of a row-major grid, each
 * named by its first cell. LegalMoves finds the pairs, AfterMove plays one on a copy, and
 * OrderedMoves uses both to count what each side has left after every move. Nothing is kept
 * between calls.
 */
#include "proof_position.h"

#include <algorithm>
#include <tuple>

namespace proof {
namespace {

bool Free(const solver::Position& p, int cell) { return p.covered[static_cast<std::size_t>(cell)] == 0; }

// The cell a move of `side` at `cell` covers besides `cell`.
int Partner(const solver::Position& p, solver::Side side, int cell) {
    return side == solver::Side::Computer ? cell + 1 : cell + p.cols;
}

int CountMoves(const solver::Position& p, solver::Side side) { return static_cast<int>(LegalMoves(p, side).size()); }

}  // namespace

std::vector<int> LegalMoves(const solver::Position& p, solver::Side side) {
    std::vector<int> moves;
    const bool horizontal = side == solver::Side::Computer;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
            // Skips the last column or row, where the partner would wrap into the next row or fall
            // past the grid: with 3 columns, cell 2 plus 1 is cell 3, in row 1.
            if (horizontal ? c + 1 >= p.cols : r + 1 >= p.rows) continue;
            const int cell = r * p.cols + c;
            if (Free(p, cell) && Free(p, Partner(p, side, cell))) moves.push_back(cell);
        }
    }
    return moves;
}

solver::Position AfterMove(const solver::Position& position, solver::Side side, int cell) {
    solver::Position next = position;
    next.covered[static_cast<std::size_t>(cell)] = 1;
    next.covered[static_cast<std::size_t>(Partner(position, side, cell))] = 1;
    return next;
}

std::vector<int> OrderedMoves(const solver::Position& position, solver::Side side) {
    struct Ranked {
        int margin;         // the mover's moves less the opponent's, after the move
        int opponentMoves;  // after the move
        int cell;
    };
    std::vector<Ranked> ranked;
    for (const int cell : LegalMoves(position, side)) {
        const solver::Position next = AfterMove(position, side, cell);
        const int opponent = CountMoves(next, tileblock::Opponent(side));
        ranked.push_back({CountMoves(next, side) - opponent, opponent, cell});
    }
    // Cells are distinct, so no two entries tie and the unstable std::sort still gives one order:
    // margins 2, 3, 3 with opponent counts 4, 5, 1 come out third, second, first.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tuple(-a.margin, a.opponentMoves, a.cell) < std::tuple(-b.margin, b.opponentMoves, b.cell);
    });
    std::vector<int> moves;
    for (const Ranked& r : ranked) moves.push_back(r.cell);
    return moves;
}

}  // namespace proof
