// The board's Place and Remove against the plain board of the reference
// engine: any sequence of calls, any cells, any player codes. Both boards must
// give the same answers and hold the same cells and move logs after every call,
// value the position alike, and the fast board's cells must agree with its logs.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "ban.h"
#include "test_support.h"

namespace {

[[noreturn]] void Fail(const char* what, const BAN& board) {
    std::fprintf(stderr, "%s\n%s", what, Picture(Snap(board)).c_str());
    std::abort();
}

// A cell holds a code exactly when one logged pair of that side names it.
void CheckCellsAgreeWithLogs(const BAN& board) {
    std::vector<int> expected(board.cells.size(), 0);
    auto mark = [&](const std::vector<MovePair>& log, int count, int player, int step) {
        for (int i = 0; i < count; ++i) {
            const MovePair m = log[i];
            if (m.first < 0 || m.second != m.first + step || m.second >= board.CellCount())
                Fail("a logged pair that is no domino of its side", board);
            for (const int cell : {m.first, m.second}) {
                if (expected[cell] != 0) Fail("two logged pairs share a cell", board);
                expected[cell] = player;
            }
        }
    };
    mark(board.computerMoves, board.computerCount, PLAYER_COMPUTER, 1);
    mark(board.humanMoves, board.humanCount, PLAYER_HUMAN, board.cols);
    if (expected != board.cells) Fail("the cells disagree with the move logs", board);
}

// Mostly cells on or next to the board, now and then any integer at all.
int AnyCell(FuzzedDataProvider& in, int cells) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return in.ConsumeIntegral<int>();
        case 1:
            return in.PickValueInArray({INT_MIN, INT_MIN + 1, -1, INT_MAX - 1, INT_MAX});
        default:
            return in.ConsumeIntegralInRange(-2, cells + 2);
    }
}

// The other cell of a pair: a neighbour of the first now and then, so that
// placements succeed often enough to build real positions.
int OtherCell(FuzzedDataProvider& in, int first, int cols, int cells) {
    const int step = in.PickValueInArray({1, -1, cols, -cols, 0, 2, cols + 1});
    if (in.ConsumeBool()) return AnyCell(in, cells);
    return static_cast<int>(static_cast<long long>(first) + step);
}

int AnyPlayer(FuzzedDataProvider& in) {
    return in.PickValueInArray(
        {PLAYER_COMPUTER, PLAYER_HUMAN, PLAYER_COMPUTER, PLAYER_HUMAN, 0, 3, -1, -2, INT_MIN, INT_MAX});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int rows = in.ConsumeIntegralInRange(0, 12);
    const int cols = in.ConsumeIntegralInRange(0, 12);
    BAN fast(rows, cols);
    reference::BAN plain(rows, cols);
    // The reference board sizes its work by its engine's globals; ours by itself.
    reference::Board = &plain;
    reference::RowCount = rows;
    reference::ColCount = cols;
    const int cells = rows * cols;

    while (in.remaining_bytes() > 0) {
        const bool place = in.ConsumeIntegralInRange(0, 2) != 0;
        const int a = AnyCell(in, cells);
        const int b = OtherCell(in, a, cols, cells);
        const int player = AnyPlayer(in);
        const Snapshot before = Snap(fast);
        const bool fastAnswer = place ? fast.Place(a, b, player) : fast.Remove(a, b, player);
        const bool plainAnswer = place ? plain.Place(a, b, player) : plain.Remove(a, b, player);
        if (fastAnswer != plainAnswer) Fail(place ? "Place answers differ" : "Remove answers differ", fast);
        if (!(Snap(fast) == Snap(plain))) Fail("the boards differ", fast);
        if (!fastAnswer && !(Snap(fast) == before)) Fail("a refused call changed the board", fast);
        CheckCellsAgreeWithLogs(fast);
    }
    if (fast.Evaluate() != plain.Evaluate()) Fail("the boards are valued differently", fast);
    reference::Board = nullptr;
    return 0;
}
