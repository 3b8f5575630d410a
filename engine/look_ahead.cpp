/*
 * Values one move on the current Board for either side. When RootSearchesToEnd says so,
 * SolvedMoveValue gives the score; otherwise a Search made for that call does, and its Evaluated()
 * count goes into one process-wide atomic total that HorizonEvaluations reads.
 */
#include "look_ahead.h"

#include <atomic>

#include "ban.h"
#include "endgame.h"
#include "evaluation_count.h"
#include "game_state.h"
#include "search.h"

namespace {

std::atomic<std::uint64_t> horizonEvaluations{0};

template <typename Call>
int OnCurrentBoard(Call&& call) {
    tileblock::Search search(Board->cells.data(), RowCount, ColCount);
    const int value = call(search);
    // Evaluated() is read after the call has run the search; read earlier, it would miss this
    // call's work.
    tileblock::CountEvaluations(search.Evaluated());
    return value;
}

}  // namespace

namespace tileblock {

// The atomic add loses no count when threads overlap; relaxed order promises nothing about other
// data.
void CountEvaluations(std::uint64_t count) { horizonEvaluations.fetch_add(count, std::memory_order_relaxed); }

}  // namespace tileblock

int ComputerMoveValue(int cell, int alpha, int beta, int depth) {
    if (tileblock::RootSearchesToEnd(*Board, depth))
        return tileblock::SolvedMoveValue(*Board, cell, tileblock::Side::Computer, alpha, beta);
    return OnCurrentBoard([&](tileblock::Search& s) { return s.ComputerMoveValue(cell, alpha, beta, depth); });
}

int HumanMoveValue(int cell, int alpha, int beta, int depth) {
    if (tileblock::RootSearchesToEnd(*Board, depth))
        return tileblock::SolvedMoveValue(*Board, cell, tileblock::Side::Human, alpha, beta);
    return OnCurrentBoard([&](tileblock::Search& s) { return s.HumanMoveValue(cell, alpha, beta, depth); });
}

std::uint64_t HorizonEvaluations() { return horizonEvaluations.load(std::memory_order_relaxed); }
