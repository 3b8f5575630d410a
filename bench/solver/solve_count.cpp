// Solves one position and prints who wins, the positions searched and the time:
// the measure for changes to the search that should cut the positions searched,
// which on one thread is the same from run to run.
//
//   solve_count ROWSxCOLS [computer|human] [THREADS] [RANDOM_MOVES SEED]
//
// With RANDOM_MOVES, that many random moves (alternating sides, the computer
// first, drawn from SEED) are played on the empty board first.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

std::vector<int> Moves(const Position& p, Side side) {
    std::vector<int> moves;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
            const int i = r * p.cols + c;
            const int j = side == Side::Computer ? (c + 1 < p.cols ? i + 1 : -1) : (r + 1 < p.rows ? i + p.cols : -1);
            if (j >= 0 && p.covered[i] == 0 && p.covered[j] == 0) moves.push_back(i);
        }
    }
    return moves;
}

void RandomMoves(Position& p, int count, unsigned seed) {
    std::mt19937 rng(seed);
    Side side = Side::Computer;
    for (int k = 0; k < count; ++k, side = side == Side::Computer ? Side::Human : Side::Computer) {
        const std::vector<int> moves = Moves(p, side);
        if (moves.empty()) return;
        const int i = moves[rng() % moves.size()];
        p.covered[i] = 1;
        p.covered[side == Side::Computer ? i + 1 : i + p.cols] = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 0, cols = 0;
    if (argc < 2 || std::sscanf(argv[1], "%dx%d", &rows, &cols) != 2 || rows < 1 || cols < 1 || rows * cols > 4096) {
        std::fprintf(stderr, "usage: solve_count ROWSxCOLS [computer|human] [THREADS] [RANDOM_MOVES SEED]\n");
        return 2;
    }
    const Side toMove = argc > 2 && std::string(argv[2]) == "human" ? Side::Human : Side::Computer;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 1;
    Position p{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 0)};
    if (argc > 5) RandomMoves(p, std::atoi(argv[4]), static_cast<unsigned>(std::atoi(argv[5])));
    solver::Solver s(std::size_t{256} << 20);
    s.SetThreads(threads);
    const auto start = std::chrono::steady_clock::now();
    const bool wins = s.ToMoveWins(p, toMove);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s to move %s; positions %llu; %.2f s\n", toMove == Side::Computer ? "computer" : "human",
                wins ? "wins" : "loses", static_cast<unsigned long long>(s.Nodes()), seconds);
    return 0;
}
