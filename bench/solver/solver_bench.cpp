// Solving empty boards, as `solve` and a turn at a level that searches to the end
// of the game would: a fresh solver (and so an empty table) for every run.
//
//   solver_bench --benchmark_filter=ToMoveWins
//   solver_bench --benchmark_filter=MovesThatWin/6
//
// The 9 x 9 board takes minutes; it is registered only when the environment
// variable TILEBLOCK_BENCH_9X9 is set.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "solver.h"

namespace {

solver::Position Empty(int n) {
    return solver::Position{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n, 0)};
}

solver::Side SideOf(std::int64_t code) { return code == 0 ? solver::Side::Horizontal : solver::Side::Vertical; }

// `nodes`: summed over the iterations.
void Report(benchmark::State& state, std::uint64_t nodes, const solver::Solver& s) {
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["threads"] = s.Threads();
    state.counters["table_MiB"] = static_cast<double>(s.TableBytes()) / (1 << 20);
}

// Arguments: board size, side to move (0 horizontal, 1 vertical).
void ToMoveWins(benchmark::State& state) {
    const solver::Position p = Empty(static_cast<int>(state.range(0)));
    std::uint64_t nodes = 0;
    bool wins = false;
    for (auto _ : state) {
        solver::Solver s;
        wins = s.ToMoveWins(p, SideOf(state.range(1)));
        nodes += s.Nodes();
        benchmark::DoNotOptimize(wins);
    }
    solver::Solver sizes;
    Report(state, nodes, sizes);
    state.SetLabel(wins ? "mover wins" : "mover loses");
}

// Values every move of the side to move, as a turn or a hint does.
void MovesThatWin(benchmark::State& state) {
    const solver::Position p = Empty(static_cast<int>(state.range(0)));
    std::uint64_t nodes = 0;
    int winning = 0;
    for (auto _ : state) {
        solver::Solver s;
        const std::vector<bool> wins = s.MovesThatWin(p, SideOf(state.range(1)));
        nodes += s.Nodes();
        winning = 0;
        for (const bool w : wins) winning += w ? 1 : 0;
    }
    solver::Solver sizes;
    Report(state, nodes, sizes);
    state.counters["winning_moves"] = winning;
}

BENCHMARK(ToMoveWins)
    ->ArgNames({"size", "vertical"})
    ->ArgsProduct({{6, 7, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(MovesThatWin)
    ->ArgNames({"size", "vertical"})
    ->ArgsProduct({{6, 7, 8}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("TILEBLOCK_BENCH_9X9") != nullptr) {
        benchmark::RegisterBenchmark("ToMoveWins/size:9/vertical:0", ToMoveWins)
            ->Args({9, 0})
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
