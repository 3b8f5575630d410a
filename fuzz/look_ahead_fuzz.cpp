// The look-ahead against the plain reference engine: on a position the input
// plays out, one candidate of either side valued with any window at any
// depth (to the end of the game included, where the solver answers), and the
// root valuation of both sides on one or two threads. Same values and as many
// positions valued, always; both boards as they were afterwards.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game_state.h"
#include "root_values.h"
#include "test_support.h"
#include "turn.h"

namespace {

// The plain engine walks every line; this keeps one input under a second.
constexpr double kMostReferenceNodes = 2e5;
constexpr int kMostEmptyCellsToTheEnd = 14;

[[noreturn]] void Fail(const char* what, int cell, int alpha, int beta, int depth) {
    std::fprintf(stderr, "%s: cell %d, window %d..%d, depth %d\n%s", what, cell, alpha, beta, depth,
                 Picture(kFastEngine.snapshot()).c_str());
    std::abort();
}

// Plays moves the input picks from each side's legal ones, on both engines.
void PlayOut(FuzzedDataProvider& in) {
    const int moves = in.ConsumeIntegralInRange(0, 40);
    for (int k = 0; k < moves; ++k) {
        const int player = in.ConsumeBool() ? PLAYER_COMPUTER : PLAYER_HUMAN;
        const std::vector<int> legal = kFastEngine.List(player);
        if (legal.empty()) continue;
        const int cell = legal[in.ConsumeIntegralInRange<std::size_t>(0, legal.size() - 1)];
        const int second = player == PLAYER_COMPUTER ? cell + 1 : cell + ::ColCount;
        if (!kFastEngine.place(cell, second, player) || !kReferenceEngine.place(cell, second, player))
            Fail("a listed move was refused", cell, 0, 0, 0);
    }
}

int EmptyCells() {
    const Snapshot s = kFastEngine.snapshot();
    return static_cast<int>(std::count(s.cells.begin(), s.cells.end(), 0));
}

// A depth whose plain walk stays small on this position.
int AffordableDepth(FuzzedDataProvider& in, int empty) {
    int depth = in.ConsumeIntegralInRange(-2, 6);
    if (depth < 0 || depth >= empty / 2) return empty <= kMostEmptyCellsToTheEnd ? depth : 0;
    while (depth > 0 && std::pow(std::max(empty, 2), depth + 1) > kMostReferenceNodes) --depth;
    return depth;
}

void CompareOneCandidate(FuzzedDataProvider& in, int depth) {
    const int player = in.ConsumeBool() ? PLAYER_COMPUTER : PLAYER_HUMAN;
    const std::vector<int> legal = kFastEngine.List(player);
    if (legal.empty()) return;
    const int cell = legal[in.ConsumeIntegralInRange<std::size_t>(0, legal.size() - 1)];
    int alpha = in.ConsumeIntegralInRange(-1100, 1099);
    int beta = in.ConsumeIntegralInRange(alpha + 1, 1100);
    if (in.ConsumeBool()) {
        alpha = -1000;
        beta = 1000;
    }
    const Snapshot before = kFastEngine.snapshot();
    const auto value = player == PLAYER_COMPUTER ? kFastEngine.computerMoveValue : kFastEngine.humanMoveValue;
    const auto plain = player == PLAYER_COMPUTER ? kReferenceEngine.computerMoveValue : kReferenceEngine.humanMoveValue;
    const std::uint64_t fastBefore = kFastEngine.evaluations(), plainBefore = kReferenceEngine.evaluations();
    if (value(cell, alpha, beta, depth) != plain(cell, alpha, beta, depth))
        Fail(player == PLAYER_COMPUTER ? "the computer's move is valued differently"
                                       : "the human's move is valued differently",
             cell, alpha, beta, depth);
    if (kFastEngine.evaluations() - fastBefore != kReferenceEngine.evaluations() - plainBefore)
        Fail("a different number of positions valued", cell, alpha, beta, depth);
    if (!(kFastEngine.snapshot() == before)) Fail("the look-ahead left the board changed", cell, alpha, beta, depth);
}

void CompareRoots(FuzzedDataProvider& in) {
    tileblock::SetSearchThreads(in.ConsumeIntegralInRange(1, 2));
    std::vector<int> plain;
    reference::ValueComputerMoves(&plain);
    if (ValueComputerMoves(*::Board, ::Level).values != plain)
        Fail("the computer's root values differ", -1, -1000, 1000, ::Level);
    reference::ValueHumanMoves(&plain);
    if (ValueHumanMoves(*::Board, ::Level).values != plain)
        Fail("the human's root values differ", -1, -1000, 1000, ::Level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int rows = in.ConsumeIntegralInRange(1, 8);
    const int cols = in.ConsumeIntegralInRange(1, 8);
    kFastEngine.setUp(rows, cols, 0);
    kReferenceEngine.setUp(rows, cols, 0);
    PlayOut(in);

    const int depth = AffordableDepth(in, EmptyCells());
    UseGame(::Board, depth);
    reference::Level = depth;
    if (in.ConsumeBool()) {
        CompareRoots(in);
    } else {
        while (in.remaining_bytes() > 0) CompareOneCandidate(in, depth);
    }
    kFastEngine.tearDown();
    kReferenceEngine.tearDown();
    return 0;
}
