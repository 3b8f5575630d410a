// The solver against the plain negamax of the solver tests on small positions
// of any board size: who wins with either side to move, and which moves win,
// valued all in one call and one at a time.
//
// The board is covered but for a few small patches that the input places, so
// that the plain search stays quick while the shapes (runs, pockets, regions
// far apart on a large board, regions cut apart by covered lines) are whatever
// the fuzzer makes of them. The table's size and the number of threads come
// from the input as well.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "reference.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

// The plain search solves this many empty cells in a blink. It remembers
// positions by their whole board, so on large boards it is given fewer.
constexpr int kMostEmptyCells = 18;
constexpr int kMostEmptyCellsOnLargeBoards = 12;

[[noreturn]] void Fail(const char* what, const Position& p, Side side) {
    std::fprintf(stderr, "%s, %s to move\n%s", what, side == Side::Computer ? "horizontal" : "vertical",
                 solver_test::Describe(p).c_str());
    std::abort();
}

Position PatchedPosition(FuzzedDataProvider& in) {
    const bool large = in.ConsumeIntegralInRange(0, 7) == 0;
    const int rows = large ? in.ConsumeIntegralInRange(1, 200) : in.ConsumeIntegralInRange(1, 9);
    const int cols = large ? in.ConsumeIntegralInRange(1, 200) : in.ConsumeIntegralInRange(1, 9);
    Position p{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 1)};
    const int most = large ? kMostEmptyCellsOnLargeBoards : kMostEmptyCells;
    int empty = 0;
    while (in.remaining_bytes() > 1 && empty < most) {
        const int top = in.ConsumeIntegralInRange(0, rows - 1);
        const int left = in.ConsumeIntegralInRange(0, cols - 1);
        const int height = in.ConsumeIntegralInRange(1, 4);
        const int width = in.ConsumeIntegralInRange(1, 4);
        for (int r = top; r < top + height && r < rows; ++r) {
            for (int c = left; c < left + width && c < cols && empty < most; ++c) {
                std::uint8_t& cell = p.covered[static_cast<std::size_t>(r) * cols + c];
                empty += cell;
                cell = 0;
            }
        }
    }
    // Covered lines every few rows and columns cut the patches into regions apart
    // from one another, which the search values one by one and adds up.
    if (in.remaining_bytes() > 0 && in.ConsumeBool()) {
        const int every = in.ConsumeIntegralInRange(2, 5);
        for (int r = every; r < rows; r += every + 1) {
            for (int c = 0; c < cols; ++c) p.covered[static_cast<std::size_t>(r) * cols + c] = 1;
        }
        for (int c = every; c < cols; c += every + 1) {
            for (int r = 0; r < rows; ++r) p.covered[static_cast<std::size_t>(r) * cols + c] = 1;
        }
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t tableBytes = std::size_t{1} << in.ConsumeIntegralInRange(0, 20);
    const int threads = in.ConsumeIntegralInRange(1, 2);
    const Position p = PatchedPosition(in);

    solver::Solver fast(tableBytes);
    fast.SetThreads(threads);
    solver_test::Reference plain;
    for (const Side side : {Side::Computer, Side::Human}) {
        if (fast.ToMoveWins(p, side) != plain.ToMoveWins(p, side)) Fail("the verdicts differ", p, side);
        const std::vector<bool> winning = plain.MovesThatWin(p, side);
        if (fast.MovesThatWin(p, side) != winning) Fail("the winning moves differ", p, side);
        if (fast.MovesThatWin(p, side, solver_test::LegalMoves(p, side)) != winning) {
            Fail("the winning moves valued one at a time differ", p, side);
        }
    }
    return 0;
}
