// The computer's root loop (every candidate valued with the full window) on
// empty boards, by the engine and by the plain reference. The ratio of the two
// is the figure that matters; the counters show both walk the same tree.
#include <benchmark/benchmark.h>

#include <vector>

#include "ban.h"
#include "look_ahead.h"
#include "move_list.h"
#include "reference_engine.h"
#include "root_values.h"

namespace {

void Engine(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    tileblock::SetSearchThreads(static_cast<int>(state.range(2)));
    const BAN board(size, size);
    std::vector<int> list(static_cast<std::size_t>(board.CellCount()));
    list.resize(ListMoves(board, list.data(), tileblock::Side::Computer));
    std::uint64_t evaluated = 0;
    for (auto _ : state) {
        const std::uint64_t before = HorizonEvaluations();
        benchmark::DoNotOptimize(tileblock::ValueCandidates(board, list, tileblock::Side::Computer, level));
        evaluated = HorizonEvaluations() - before;
    }
    state.counters["evaluated"] = static_cast<double>(evaluated);
    tileblock::SetSearchThreads(0);
}

void Reference(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    reference::SetUpEmpty(size, size, static_cast<int>(state.range(1)));
    std::uint64_t evaluated = 0;
    for (auto _ : state) evaluated = reference::ValueComputerMoves();
    state.counters["evaluated"] = static_cast<double>(evaluated);
}

}  // namespace

// Arguments: board size (rows = columns), level, and for the engine its threads.
BENCHMARK(Engine)
    ->ArgNames({"size", "level", "threads"})
    ->Args({8, 5, 1})
    ->Args({6, 6, 1})
    ->Args({8, 5, 2})
    ->Args({6, 6, 2})
    // The largest board at level 1: one ply above the horizon at the root,
    // where the replies are valued from the lines' gains (under a second).
    ->Args({200, 1, 1})
    ->Args({200, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Reference)
    ->ArgNames({"size", "level"})
    ->Args({8, 5})
    ->Args({6, 6})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
