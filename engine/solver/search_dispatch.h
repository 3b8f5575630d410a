// Runs the search that suits a prepared position on the calling thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "busy_table.h"
#include "node_budget.h"
#include "prepared_position.h"
#include "transposition_table.h"

namespace solver::detail {

// What one search found, on one thread.
struct Outcome {
    bool wins = false;
    bool aborted = false;
    std::uint64_t nodes = 0;
};

// What a search gives up on: `solved` once another thread has solved the same
// position, the caller's `stop`, the call's `budget` (each may be null).
struct GiveUp {
    const std::atomic<bool>* solved = nullptr;
    const std::atomic<bool>* stop = nullptr;
    NodeBudget* budget = nullptr;
};

// The fast search for boards in one word (`busy`: null when this is the only
// thread); for larger ones, the walk, whose positions that pack small go to the
// fast search on this thread alone.
Outcome Search(const Prepared& prep, TranspositionTable& table, Preparer& preparer, BusyTable* busy,
               const GiveUp& giveUp);

}  // namespace solver::detail
