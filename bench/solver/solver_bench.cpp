// Solving empty boards, as `solve` would, and valuing every move of one: a fresh
// solver (and so an empty table) for every run.
//
//   solver_bench --benchmark_filter=ToMoveWins
//   solver_bench --benchmark_filter=MovesThatWin/size:6
//   solver_bench --benchmark_filter=RectangleToMoveWins
//
// The 9 x 8 and 8 x 9 boards, one line more than the 8 x 8 each way, take seconds
// and under a minute: they show what a change does to searches too large for the
// table, where the 9 x 9 lies. The empty 9 x 9 with the computer (horizontal) to
// move, a win, takes minutes; it stays out of the default run and is registered
// only when the environment variable TILEBLOCK_BENCH_9X9 is set:
//
//   TILEBLOCK_BENCH_9X9=1 solver_bench --benchmark_filter=size:9
//
// The twelve 10 x 10 positions after ten random moves of ten_move_set.tsv take
// seconds to minutes each; with TILEBLOCK_BENCH_TEN_MOVES set they are solved on
// one thread, where the positions searched are the same from run to run, in a
// table of TILEBLOCK_BENCH_TABLE_MIB MiB (256 unless set):
//
//   TILEBLOCK_BENCH_TEN_MOVES=1 solver_bench --benchmark_filter=TenMoves
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "solver.h"

namespace {

solver::Position Empty(int rows, int cols) {
    return solver::Position{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 0)};
}
solver::Position Empty(int n) { return Empty(n, n); }

solver::Side SideOf(std::int64_t code) { return code == 0 ? solver::Side::Computer : solver::Side::Human; }

// `nodes`: summed over the iterations.
void Report(benchmark::State& state, std::uint64_t nodes, const solver::Solver& s) {
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["threads"] = s.Threads();
    state.counters["table_MiB"] = static_cast<double>(s.TableBytes()) / (1 << 20);
}

void SolveEmpty(benchmark::State& state, const solver::Position& p, solver::Side side) {
    std::uint64_t nodes = 0;
    bool wins = false;
    for (auto _ : state) {
        solver::Solver s;
        wins = s.ToMoveWins(p, side);
        nodes += s.Nodes();
        benchmark::DoNotOptimize(wins);
    }
    solver::Solver sizes;
    Report(state, nodes, sizes);
    state.SetLabel(wins ? "mover wins" : "mover loses");
}

// Arguments: board size, side to move (0 horizontal, 1 vertical).
void ToMoveWins(benchmark::State& state) {
    SolveEmpty(state, Empty(static_cast<int>(state.range(0))), SideOf(state.range(1)));
}

// Arguments: rows, columns; the horizontal side moves.
void RectangleToMoveWins(benchmark::State& state) {
    SolveEmpty(state, Empty(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
               solver::Side::Computer);
}

// Values every move of the side to move (argument 1: 0 horizontal, 1 vertical):
// `oneAtATime` as a turn or a hint that searches to the end does, every thread on
// each move in turn, else in one call whose threads share the moves out.
void ValueEveryMove(benchmark::State& state, bool oneAtATime) {
    const solver::Position p = Empty(static_cast<int>(state.range(0)));
    const solver::Side mover = SideOf(state.range(1));
    std::vector<int> moves;
    for (int cell = 0; cell < p.rows * p.cols; ++cell) {
        const bool fits = mover == solver::Side::Computer ? cell % p.cols + 1 < p.cols : cell / p.cols + 1 < p.rows;
        if (fits) moves.push_back(cell);
    }
    std::uint64_t nodes = 0;
    int winning = 0;
    for (auto _ : state) {
        solver::Solver s;
        const std::vector<bool> wins = oneAtATime ? s.MovesThatWin(p, mover, moves) : s.MovesThatWin(p, mover);
        nodes += s.Nodes();
        winning = 0;
        for (const bool w : wins) winning += w ? 1 : 0;
    }
    solver::Solver sizes;
    Report(state, nodes, sizes);
    state.counters["winning_moves"] = winning;
}

void MovesThatWin(benchmark::State& state) { ValueEveryMove(state, false); }
void MovesThatWinOneAtATime(benchmark::State& state) { ValueEveryMove(state, true); }

BENCHMARK(ToMoveWins)
    ->ArgNames({"size", "vertical"})
    ->ArgsProduct({{6, 7, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(RectangleToMoveWins)
    ->ArgNames({"rows", "cols"})
    ->Args({9, 8})
    ->Args({8, 9})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK(MovesThatWin)
    ->ArgNames({"size", "vertical"})
    ->ArgsProduct({{6, 7, 8}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK(MovesThatWinOneAtATime)
    ->ArgNames({"size", "vertical"})
    ->ArgsProduct({{6, 7}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);

// One position of the set: its moves as `--moves` writes them ("h12,v40,...": the
// computer's domino on cells 12 and 13, the human's on 40 and 50).
struct TenMovePosition {
    std::string name;
    solver::Position board;
    solver::Side toMove;
};

std::vector<TenMovePosition> ReadTenMoveSet(const char* path) {
    std::vector<TenMovePosition> set;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, side, moves;
        std::getline(fields, name, '\t');
        std::getline(fields, side, '\t');
        std::getline(fields, moves, '\t');
        TenMovePosition pos{"TenMoves/candidate:" + name, Empty(10, 10),
                            side == "human" ? solver::Side::Human : solver::Side::Computer};
        std::istringstream list(moves);
        std::string move;
        while (std::getline(list, move, ',')) {
            const int cell = std::stoi(move.substr(1));
            pos.board.covered[static_cast<std::size_t>(cell)] = 1;
            pos.board.covered[static_cast<std::size_t>(cell + (move[0] == 'h' ? 1 : 10))] = 1;
        }
        set.push_back(std::move(pos));
    }
    return set;
}

void RegisterTenMoves() {
    const char* mib = std::getenv("TILEBLOCK_BENCH_TABLE_MIB");
    const std::size_t tableBytes = (mib != nullptr ? std::stoull(mib) : std::size_t{256}) << 20;
    for (const TenMovePosition& pos : ReadTenMoveSet(TILEBLOCK_TEN_MOVE_SET)) {
        benchmark::RegisterBenchmark(pos.name.c_str(),
                                     [pos, tableBytes](benchmark::State& state) {
                                         std::uint64_t nodes = 0;
                                         bool wins = false;
                                         solver::Solver sizes(tableBytes);
                                         sizes.SetThreads(1);
                                         for (auto _ : state) {
                                             solver::Solver s(tableBytes);
                                             s.SetThreads(1);
                                             wins = s.ToMoveWins(pos.board, pos.toMove);
                                             nodes += s.Nodes();
                                         }
                                         Report(state, nodes, sizes);
                                         state.SetLabel(wins ? "mover wins" : "mover loses");
                                     })
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("TILEBLOCK_BENCH_TEN_MOVES") != nullptr) RegisterTenMoves();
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
